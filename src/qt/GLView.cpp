/*
 * Draws the form's model through a renderer tied to the widget's OpenGL context and passes pointer
 * input on to the form's controller. Qt calls initializeGL before the first paintGL, and the
 * renderer is released when its context is about to go or the view is destroyed. Paints and the
 * picture save share that one renderer.
 */
#include "qt/GLView.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>
#include <cmath>
#include <optional>

namespace vilk {

TGLView::TGLView(TForm1& form, QWidget* parent) : QOpenGLWidget(parent), form_(form) {}

TGLView::~TGLView() { ReleaseRenderer(); }

void TGLView::initializeGL() {
  QOpenGLContext* gl = context();
  renderer_ = std::make_unique<TContextRenderer>(
      [gl](const char* name) { return reinterpret_cast<void*>(gl->getProcAddress(name)); });
  // initializeGL runs again for a new context; the unique connection keeps one context from being
  // connected twice.
  connect(gl, &QOpenGLContext::aboutToBeDestroyed, this, &TGLView::ReleaseRenderer,
          Qt::UniqueConnection);
}

// The buffer object is deleted in its own context.
void TGLView::ReleaseRenderer() {
  // Already empty when no context was ever made or the context's signal came first.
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
  // At a ratio of 1.25 a width of 801 becomes 1001.25 and is rounded to 1001.
  in.width = static_cast<int32_t>(std::lround(in.width * ratio));
  in.height = static_cast<int32_t>(std::lround(in.height * ratio));
  if (renderer_) renderer_->Draw(in, &form_.ModelArrays());
}

void TGLView::DrawFrame(const TViewInput& in) {
  if (renderer_) renderer_->Draw(in, &form_.ModelArrays());
}

namespace {

// Other buttons, such as back and forward, give no value, and the controller then hears of neither
// press nor release.
std::optional<PointerButton> ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return PointerButton::kLeft;
    case Qt::MiddleButton:
      return PointerButton::kMiddle;
    case Qt::RightButton:
      return PointerButton::kRight;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The pointer goes to the form's controller as it comes, in pixels.
void TGLView::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (const auto b = ButtonOf(e->button()))
    form_.Pointer().Press(p.x(), p.y(), *b, (e->modifiers() & Qt::ShiftModifier) != 0);
}

void TGLView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  form_.Pointer().Move(p.x(), p.y());
}

void TGLView::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (const auto b = ButtonOf(e->button())) form_.Pointer().Release(p.x(), p.y(), *b);
}

void TGLView::wheelEvent(QWheelEvent* e) {
  const QPoint p = e->position().toPoint();
  form_.Pointer().Wheel(p.x(), p.y(), e->angleDelta().y());
  e->accept();
}

}  // namespace vilk
