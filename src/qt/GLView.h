#pragma once
// The OpenGL view covering the main window's client area: draws the form's
// model when Qt asks it to paint, and turns mouse drags and the wheel into
// track-bar moves through the form. Uses the default surface format: a core
// profile would leave the fixed-function calls drawing nothing.
#include <QOpenGLWidget>

#include "app/Form1.h"

namespace vilk {

class TGLView : public QOpenGLWidget {
 public:
  TGLView(TForm1& form, QWidget* parent);

  int PaintCount() const { return paints_; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  TForm1& form_;
  // Whether the context's matrix holds litCamera_, so the lights of the next
  // frame stand where that camera puts them.
  bool lit_ = false;
  TCamera litCamera_;
  QPoint lastMouse_;
  int wheelRemainder_ = 0;
  int paints_ = 0;
};

}  // namespace vilk
