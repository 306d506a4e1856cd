#pragma once
// The OpenGL view covering the main window's client area: draws the form's
// model when Qt asks it to paint, and turns mouse drags and the wheel into
// track-bar moves through the form. Uses the default surface format: a core
// profile would leave the fixed-function calls drawing nothing.
#include <QOpenGLWidget>
#include <memory>

#include "app/Form1.h"
#include "view/ContextRenderer.h"

namespace vilk {

class TGLView : public QOpenGLWidget {
 public:
  TGLView(TForm1& form, QWidget* parent);
  ~TGLView() override;

  int PaintCount() const { return paints_; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void ReleaseRenderer();

  TForm1& form_;
  // Of the current context, made in initializeGL (a new context when the
  // widget moves to another window) and dropped before that context goes.
  std::unique_ptr<TContextRenderer> renderer_;
  QPoint lastMouse_;
  int wheelRemainder_ = 0;
  int paints_ = 0;
};

}  // namespace vilk
