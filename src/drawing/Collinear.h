#pragma once
// Segments that lie on one straight line: an edge a line already draws is
// left out, and touching pieces of one line are joined. Lines count as one
// when their directions and places agree within the tolerance (read on a
// grid of that size, so two lines a rounding apart across a grid border
// stay apart, which only leaves a piece unjoined).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "drawing/DrawingInput.h"

namespace vilk {

// A segment of a drawing: x to the right, y up, in millimetres at full size.
struct DrawnSegment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t rgb = 0;
  uint8_t layer = 0;
};

// segments[0, lines) are the model's lines, the rest face edges: the parts
// of edges that lie on a line are removed (an edge partly covered keeps
// its other parts). Edges that are a line end for end are best left out
// before (by EndsKey): this is the general, slower case.
void RemoveCoveredEdges(std::vector<Segment3>& segments, size_t lines, double tolerance);

// Collinear segments of one layer and colour that overlap or touch (a gap
// of at most the tolerance) become one.
std::vector<DrawnSegment> JoinCollinear(std::vector<DrawnSegment> segments, double tolerance);

}  // namespace vilk
