#pragma once
// What a drawing is made of, taken from the model: the segments to draw
// (every line item, and the face edges that show a shape) and the
// triangles that hide them, leaving out the hidden layers' items entirely.
#include <array>
#include <cstdint>
#include <vector>

#include "model/LayerSet.h"
#include "model/T3DEntData.h"

namespace vilk {

struct Segment3 {
  T3DPoint a, b;
  uint32_t rgb = 0;  // r + g * 256 + b * 65536, as drawn
  uint8_t layer = 0;
};

using Triangle3 = std::array<T3DPoint, 3>;

struct DrawingInput {
  std::vector<Segment3> segments;
  std::vector<Triangle3> triangles;
  // The on-face tolerance: a millionth of the shown model's size (points
  // closer than this count as the same, a line this close to a face lies
  // on it), its size measured without stray items far away.
  double tolerance = 1e-9;
};

// The packed colour of a model item's components, each clamped to 0..255.
uint32_t PackedColour(int32_t r, int32_t g, int32_t b);

// The key of a corner on the grid of the tolerance, and of a segment by
// its two ends either way round (drawing/PointKey.h).
uint64_t CornerKey(const T3DPoint& p, double tolerance);
uint64_t EndsKey(const T3DPoint& a, const T3DPoint& b, double tolerance);

// Lines of the model of at least the tolerance's length, with their
// colours; then each face edge that no other face shares, or whose faces
// are not one plane across it (normals more than 1 degree apart, or all on
// one side of it), in the colour of its first face, except the parts of it
// a line already covers. Triangles of every face (a quadrilateral as two,
// split at its first diagonal) of non-zero area.
DrawingInput CollectDrawingInput(const T3DEntData& model, const TLayerSet& hidden);

}  // namespace vilk
