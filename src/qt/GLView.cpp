#include "qt/GLView.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <cmath>

namespace vilk {

TGLView::TGLView(TForm1& form, QWidget* parent) : QOpenGLWidget(parent), form_(form) {}

TGLView::~TGLView() { ReleaseRenderer(); }

void TGLView::initializeGL() {
  QOpenGLContext* gl = context();
  renderer_ = std::make_unique<TContextRenderer>(
      [gl](const char* name) { return reinterpret_cast<void*>(gl->getProcAddress(name)); });
  connect(gl, &QOpenGLContext::aboutToBeDestroyed, this, &TGLView::ReleaseRenderer,
          Qt::UniqueConnection);
}

// The buffer object is deleted in its own context.
void TGLView::ReleaseRenderer() {
  if (!renderer_) return;
  makeCurrent();
  renderer_.reset();
  doneCurrent();
}

void TGLView::paintGL() {
  ++paints_;
  TViewInput in = form_.ViewInput();
  // The frame buffer counts device pixels; the aspect ratio stays the same.
  const double ratio = devicePixelRatioF();
  in.width = static_cast<int32_t>(std::lround(in.width * ratio));
  in.height = static_cast<int32_t>(std::lround(in.height * ratio));
  if (renderer_) renderer_->Draw(in, &form_.ModelArrays());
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
