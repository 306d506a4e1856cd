#pragma once
// The model as vertex arrays, built once per model and extent so that large
// drawings turn smoothly: one position, normal and colour per vertex, in
// store order, cut into runs of lines and runs of triangles. The picture is
// the one item-by-item drawing gives: a face's normal is that of its first
// three corners; a quadrilateral is the fan (1,2,3), (1,3,4) of one polygon;
// a line carries the normal of the last face before it (the ground square's
// for lines before the first face); items with a non-finite scene point or
// a bad index are left out.
#include <cstdint>
#include <vector>

#include "model/T3DEntData.h"
#include "view/Scene.h"

namespace vilk {

struct TModelArrays {
  enum class RunKind { Lines, Triangles };
  struct Run {
    RunKind kind;
    int32_t first;  // first vertex
    int32_t count;  // vertices
  };

  std::vector<float> positions;  // 3 per vertex
  std::vector<float> normals;    // 3 per vertex
  std::vector<float> colours;    // 4 per vertex: r/255, g/255, b/255, 0
  std::vector<Run> runs;

  int32_t VertexCount() const { return static_cast<int32_t>(positions.size() / 3); }
};

// Builds the arrays of `model` for the extent `map` (empty when the map is
// not usable).
TModelArrays BuildModelArrays(const T3DEntData& model, const TSceneMap& map);

// The normal the ground square gets for `map`, which lines drawn before the
// first face inherit.
TSceneVec GroundNormal(const TSceneMap& map);

// The corners of the ground square in model coordinates, in drawing order.
std::array<T3DPoint, 4> GroundCorners(const TSceneMap& map);

}  // namespace vilk
