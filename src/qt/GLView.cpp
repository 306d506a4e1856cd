#include "qt/GLView.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "view/Renderer.h"

namespace vilk {

TGLView::TGLView(TForm1& form, QWidget* parent) : QOpenGLWidget(parent), form_(form) {}

void TGLView::initializeGL() {
  // A new context starts from the identity matrix: its lights are not placed.
  lit_ = false;
}

void TGLView::paintGL() {
  ++paints_;
  TViewInput in = form_.ViewInput();
  // The frame buffer counts device pixels; the aspect ratio stays the same.
  const double ratio = devicePixelRatioF();
  in.width = static_cast<int32_t>(std::lround(in.width * ratio));
  in.height = static_cast<int32_t>(std::lround(in.height * ratio));
  const TModelArrays& arrays = form_.ModelArrays();
  // The lights follow the camera of the frame before. When that was another
  // camera (or none: the first picture, or frames before start-up had a
  // model, which set no camera), a frame drawn first places them, so the
  // picture shown is always the one a steady view has.
  if (!lit_ || !(in.camera == litCamera_)) RenderScene(in, &arrays);
  RenderScene(in, &arrays);
  lit_ = in.map.Usable();
  litCamera_ = in.camera;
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
