/*
 * Pads a drawing's extents equally on all sides; at scale 50 the margin is at least 500 mm.
 */
#include "export/DrawingSheet.h"

#include <algorithm>

namespace vilk {

SheetBox MarginBox(const Drawing& d) {
  SheetBox b;
  if (!d.Empty()) b = {d.xmin, d.ymin, d.xmax, d.ymax};
  const double m = std::max(std::max(b.Width(), b.Height()) / 20, 10 * d.scale);
  return {b.x0 - m, b.y0 - m, b.x1 + m, b.y1 + m};
}

}  // namespace vilk
