#include "app/ViewController.h"

#include <cstdlib>

#include "app/Form1.h"

namespace vilk {

void TViewController::Press(int32_t x, int32_t y, PointerButton button, bool shift) {
  if (drag_ != Drag::kNone) return;  // a second button during a drag changes nothing
  const bool pan = button != PointerButton::kLeft || shift || !form_.LeftDragTurns();
  drag_ = pan ? Drag::kPan : Drag::kTurn;
  button_ = button;
  pressX_ = lastX_ = x;
  pressY_ = lastY_ = y;
  moved_ = false;
}

void TViewController::Move(int32_t x, int32_t y) {
  if (drag_ == Drag::kNone) return;
  if (std::abs(x - pressX_) > kClickSlop || std::abs(y - pressY_) > kClickSlop) moved_ = true;
  // With a tool that picks, a left press only becomes a drag once it has
  // left the click's slop, so a click does not nudge the view.
  if (!moved_ && button_ == PointerButton::kLeft && form_.ActiveTool() != ViewTool::kNone) return;
  const int32_t dx = x - lastX_, dy = y - lastY_;
  lastX_ = x;
  lastY_ = y;
  if (dx == 0 && dy == 0) return;
  if (drag_ == Drag::kTurn) {
    form_.ViewTurn(dx, dy);
  } else {
    form_.ViewPan(dx, dy);
  }
}

void TViewController::Release(int32_t x, int32_t y, PointerButton button) {
  if (drag_ == Drag::kNone || button != button_) return;
  Move(x, y);
  const bool click = !moved_ && button == PointerButton::kLeft;
  drag_ = Drag::kNone;
  if (click) form_.ViewClick(x, y);
}

void TViewController::Wheel(int32_t x, int32_t y, int32_t delta) {
  // Touchpads and fine wheels send fractions of a notch: keep the rest.
  wheelRemainder_ += delta;
  const int32_t notches = wheelRemainder_ / kWheelNotch;
  wheelRemainder_ -= notches * kWheelNotch;
  if (notches != 0) form_.ViewZoomAt(x, y, notches);
}

}  // namespace vilk
