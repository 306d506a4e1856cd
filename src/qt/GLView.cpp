#include "qt/GLView.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "view/Renderer.h"

namespace vilk {

TGLView::TGLView(TForm1& form, QWidget* parent) : QOpenGLWidget(parent), form_(form) {}

void TGLView::paintGL() {
  ++paints_;
  TViewInput in = form_.ViewInput();
  // The frame buffer counts device pixels; the aspect ratio stays the same.
  const double ratio = devicePixelRatioF();
  in.width = static_cast<int32_t>(std::lround(in.width * ratio));
  in.height = static_cast<int32_t>(std::lround(in.height * ratio));
  RenderScene(in, &form_.ModelArrays());
  // The lights follow the camera of the frame before, so a new camera needs
  // one more frame to show the picture a steady view has.
  if (!painted_ || !(in.camera == lastCamera_)) {
    painted_ = true;
    lastCamera_ = in.camera;
    update();
  }
}

void TGLView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) lastMouse_ = e->position().toPoint();
}

void TGLView::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  const QPoint p = e->position().toPoint();
  const QPoint d = p - lastMouse_;
  lastMouse_ = p;
  if (!d.isNull()) form_.ViewDrag(d.x(), d.y());
}

void TGLView::wheelEvent(QWheelEvent* e) {
  // Touchpads send fractions of a notch: keep the rest for the next event.
  wheelRemainder_ += e->angleDelta().y();
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  if (notches != 0) form_.ViewWheel(notches);
  e->accept();
}

}  // namespace vilk
