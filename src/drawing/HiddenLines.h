#pragma once
// Hidden-line removal: the parts of 3D segments that no triangle hides in
// a view. Each triangle hides the part of a segment that lies behind its
// plane by more than the tolerance and inside its picture (grown by the
// tolerance, so that segments behind two faces meeting at an edge stay
// hidden there); a segment lying on a face is never hidden by it.
//
// Every test is a linear function of a point along the segment (the side
// of the face's plane, the sides of its edges seen from the eye), so a
// part is found exactly, as an interval of the segment's parameter. The
// triangles are binned by their pictures on a grid and, in each cell, held
// nearest first: a segment stops at the first triangle behind it, or as
// soon as its part in the cell is hidden.
#include <cstdint>
#include <span>
#include <vector>

#include "drawing/DrawingInput.h"
#include "drawing/DrawingView.h"

namespace vilk {

struct VisiblePart {
  uint32_t segment = 0;  // index into the segments given
  double t0 = 0, t1 = 0;  // the part from a + t0 (b - a) to a + t1 (b - a), t0 < t1
};

// The visible parts of each segment, segment by segment, each segment's
// parts in order. Left out: parts shorter than four times the tolerance
// (what the grown faces leave at an end), segments whose picture is
// shorter than the tolerance (seen end on), and in perspective whatever
// does not lie in front of the eye.
// The triangles are taken (cut at the near plane in perspective).
std::vector<VisiblePart> VisibleParts(std::span<const Segment3> segments,
                                      std::vector<Triangle3> triangles, const DrawingView& view,
                                      double tolerance);

}  // namespace vilk
