#pragma once
// The model as vertex arrays, built once per model and extent so that large
// drawings turn smoothly: one position, normal and colour per vertex, in
// store order, cut into runs of lines and runs of triangles. The picture is
// the one item-by-item drawing gives: a face's normal is that of its first
// three corners; a quadrilateral is the fan (1,2,3), (1,3,4) of one polygon;
// a line carries the normal of the last face before it in store order,
// whatever its layer (the ground square's for lines before the first face);
// items with a non-finite scene point or a bad index are left out.
//
// A run holds items of one kind and one layer, so a layer is hidden by
// skipping its runs. The normals are baked from the whole model, so hiding
// a layer changes nothing of another layer's picture, and drawing every run
// in order gives the picture of the whole model.
#include <cstdint>
#include <vector>

#include "model/LayerSet.h"
#include "model/T3DEntData.h"
#include "camera/Scene.h"

namespace vilk {

struct TModelArrays {
  enum class RunKind { Lines, Triangles };
  struct Run {
    RunKind kind;
    uint8_t layer;  // the layer key of its items (T3DEntData::enLay)
    int32_t first;  // first vertex
    int32_t count;  // vertices
  };

  std::vector<float> positions;  // 3 per vertex
  std::vector<float> normals;    // 3 per vertex
  std::vector<float> colours;    // 4 per vertex: r/255, g/255, b/255, 0
  std::vector<Run> runs;
  // The model holds faces the conversion added (ConvertOptions::surfaces):
  // the renderer then pushes its faces behind their outlines.
  bool addedSurfaces = false;
  // Differs between any two builds in the process (never 0 for a built
  // one), so a renderer holding a copy on the GPU knows when to send it
  // again. Whoever changes the arrays in place gives them a new one.
  uint64_t generation = 0;

  int32_t VertexCount() const { return static_cast<int32_t>(positions.size() / 3); }
};

// Calls draw(kind, first, count) for each stretch of the runs whose layer is
// not in `hidden`, in order; neighbouring runs of one kind merge into one
// call, so a model drawn whole costs no more calls for being cut by layer.
template <class Draw>
void ForEachShownStretch(const TModelArrays& a, const TLayerSet& hidden, Draw&& draw) {
  bool open = false;
  TModelArrays::Run s{};
  for (const auto& run : a.runs) {
    if (hidden.test(run.layer)) continue;
    if (open && run.kind == s.kind && run.first == s.first + s.count) {
      s.count += run.count;
      continue;
    }
    if (open) draw(s.kind, s.first, s.count);
    s = run;
    open = true;
  }
  if (open) draw(s.kind, s.first, s.count);
}

// Builds the arrays of `model` for the extent `map` (empty when the map is
// not usable), with a fresh generation.
TModelArrays BuildModelArrays(const T3DEntData& model, const TSceneMap& map);

// The normal the ground square gets for `map`, which lines drawn before the
// first face inherit.
TSceneVec GroundNormal(const TSceneMap& map);

// The corners of the ground square in model coordinates, in drawing order.
std::array<T3DPoint, 4> GroundCorners(const TSceneMap& map);

}  // namespace vilk
