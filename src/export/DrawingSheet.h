#pragma once
// The frame every sheet of a drawing shares: the drawing's box with a
// margin, in millimetres at full size (y up).
#include "drawing/Drawing.h"

namespace vilk {

struct SheetBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
};

// The segments' box grown on each side by a twentieth of its larger side,
// at least 10 mm of paper at the drawing's scale; an empty drawing gets
// that margin round the origin.
SheetBox MarginBox(const Drawing& drawing);

}  // namespace vilk
