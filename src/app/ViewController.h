#pragma once
// The pointer in the view, free of any toolkit: each front end forwards its
// mouse events here once, in pixels of the client area (x right, y down),
// and the controller decides what they mean for the form's view: a left
// drag turns the design's camera (its track bars, or its eye about the
// point looked at once panned or zoomed) or pans the named views,
// a middle or right drag (or a left one with shift) pans, the wheel zooms
// towards the pointer, a click is a pick for the active tool.
#include <cstdint>

namespace vilk {

class TForm1;

enum class PointerButton : uint8_t { kLeft, kMiddle, kRight };

class TViewController {
 public:
  explicit TViewController(TForm1& form) : form_(form) {}

  // A button went down (shift held or not) at (x, y).
  void Press(int32_t x, int32_t y, PointerButton button, bool shift);
  // The pointer moved to (x, y), buttons held or not.
  void Move(int32_t x, int32_t y);
  void Release(int32_t x, int32_t y, PointerButton button);
  // The wheel turned by `delta` at (x, y): 120 a notch away from the user;
  // fractions of a notch add up until they make one.
  void Wheel(int32_t x, int32_t y, int32_t delta);
  // The window lost the pointer (capture taken, focus gone): the drag ends.
  void Cancel() { drag_ = Drag::kNone; }

  // A press and release this close together (pixels, either way) is a
  // click rather than a drag.
  static constexpr int32_t kClickSlop = 3;
  static constexpr int32_t kWheelNotch = 120;

 private:
  enum class Drag : uint8_t { kNone, kTurn, kPan };

  TForm1& form_;
  Drag drag_ = Drag::kNone;
  PointerButton button_ = PointerButton::kLeft;
  int32_t pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;
  // The pointer left the click slop since the press: a drag, not a click.
  bool moved_ = false;
  int32_t wheelRemainder_ = 0;
};

}  // namespace vilk
