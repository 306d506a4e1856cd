#pragma once
// The OpenGL view covering the main window's client area: draws the form's
// model when Qt asks it to paint, and forwards mouse presses, moves and the wheel as
// pointer events for the form's view controller. Uses the default surface format: a core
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
  // Draws the form's model as `in` sees it into the current draw buffer
  // (the context current): the picture save's off-screen frame.
  void DrawFrame(const TViewInput& in);

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void ReleaseRenderer();

  TForm1& form_;
  // Of the current context, made in initializeGL (a new context when the
  // widget moves to another window) and dropped before that context goes.
  std::unique_ptr<TContextRenderer> renderer_;
  int paints_ = 0;
};

}  // namespace vilk
