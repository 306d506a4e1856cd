/*
 * Flattens the model into vertex arrays in one walk over its items: an item is mapped to scene
 * space, dropped if that fails, and otherwise appended to a run of its kind and layer. The builder
 * carries the current layer and the last face's normal from item to item, so the result depends on
 * store order. The ground square's geometry is here too, because its normal seeds that state.
 */
#include "view/ModelArrays.h"

#include <atomic>

#include "model/ModelWalk.h"

namespace vilk {

namespace {

class ArrayBuilder {
 public:
  ArrayBuilder(TModelArrays& out, const T3DEntData& model, const TSceneMap& map)
      : out_(out), model_(model), map_(map), lastNormal_(GroundNormal(map)) {}

  // The layer of the item at `position`; 0 for a hand-made store without keys.
  void At(size_t position) {
    layer_ = position < model_.enLay.size() ? model_.enLay[position] : 0;
  }

  // Both ends are mapped before Begin, so a rejected line leaves neither half a segment nor an
  // empty run.
  void Line(const T3DLine& l) {
    std::array<TSceneVec, 2> v;
    if (!map_.ToScene(v[0], l.p1) || !map_.ToScene(v[1], l.p2)) return;
    Begin(TModelArrays::RunKind::Lines);
    for (const auto& p : v) Vertex(p, lastNormal_, l.r, l.g, l.b);
  }

  void Face3(const T3DFace3& f) {
    std::array<TSceneVec, 3> v;
    if (!map_.ToScene(v[0], f.p1) || !map_.ToScene(v[1], f.p2) || !map_.ToScene(v[2], f.p3)) {
      return;
    }
    // Set only once all corners have passed: a dropped face must not change the normal of the
    // lines after it.
    lastNormal_ = FaceNormalSingle(v[0], v[1], v[2]);
    Begin(TModelArrays::RunKind::Triangles);
    for (const auto& p : v) Vertex(p, lastNormal_, f.r, f.g, f.b);
  }

  void Face4(const T3DFace4& f) {
    std::array<TSceneVec, 4> v;
    if (!map_.ToScene(v[0], f.p1) || !map_.ToScene(v[1], f.p2) || !map_.ToScene(v[2], f.p3) ||
        !map_.ToScene(v[3], f.p4)) {
      return;
    }
    lastNormal_ = FaceNormalSingle(v[0], v[1], v[2]);
    Begin(TModelArrays::RunKind::Triangles);
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(v[i], lastNormal_, f.r, f.g, f.b);
  }

 private:
  // Opens a run unless the last one fits. It must come before Vertex, which counts into the last
  // run. Two lines and then a quadrilateral, all on layer 3, give {Lines, 3, 0, 4} and {Triangles,
  // 3, 4, 6}.
  void Begin(TModelArrays::RunKind kind) {
    if (out_.runs.empty() || out_.runs.back().kind != kind || out_.runs.back().layer != layer_) {
      out_.runs.push_back({kind, layer_, out_.VertexCount(), 0});
    }
  }

  void Vertex(const TSceneVec& p, const TSceneVec& n, int32_t r, int32_t g, int32_t b) {
    out_.positions.insert(out_.positions.end(), p.begin(), p.end());
    out_.normals.insert(out_.normals.end(), n.begin(), n.end());
    out_.colours.insert(out_.colours.end(),
                        {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                         static_cast<float>(b) / 255.0f, 0.0f});
    ++out_.runs.back().count;
  }

  TModelArrays& out_;
  const T3DEntData& model_;
  const TSceneMap& map_;
  TSceneVec lastNormal_;
  uint8_t layer_ = 0;
};

}  // namespace

std::array<T3DPoint, 4> GroundCorners(const TSceneMap& map) {
  // Half the side: with xcen 10 and vmax 4, s is 6 and x runs from 4 to 16.
  const double s = 1.5 * map.vmax;
  return {T3DPoint{map.xcen - s, map.ycen - s, 0}, T3DPoint{map.xcen + s, map.ycen - s, 0},
          T3DPoint{map.xcen + s, map.ycen + s, 0}, T3DPoint{map.xcen - s, map.ycen + s, 0}};
}

TSceneVec GroundNormal(const TSceneMap& map) {
  const auto c = GroundCorners(map);
  std::array<TSceneVec, 3> v;
  for (int i = 0; i < 3; ++i) map.ToScene(v[i], c[i]);
  return FaceNormalSingle(v[0], v[1], v[2]);
}

TModelArrays BuildModelArrays(const T3DEntData& model, const TSceneMap& map) {
  static std::atomic<uint64_t> lastGeneration{0};
  TModelArrays out;
  // Atomic, so builds on several threads still get different numbers; an unusable map uses one up
  // too.
  out.generation = ++lastGeneration;
  if (!map.Usable()) return out;
  out.addedSurfaces = model.surfN > 0;
  ArrayBuilder b(out, model, map);
  const HeldCounts held = CountHeld(model);
  // One allocation per array even for a million items.
  const size_t vertices = 2 * held.lines + 3 * held.triangles + 6 * held.quadrilaterals;
  // For 10 lines, 2 triangles and 1 quadrilateral, 20 + 6 + 6 = 32 vertices: 96 floats each for
  // positions and normals, 128 for colours.
  out.positions.reserve(3 * vertices);
  out.normals.reserve(3 * vertices);
  out.colours.reserve(4 * vertices);
  ForEachItem(model, Overload{[&b](size_t i, const T3DLine& l) {
                                b.At(i);
                                b.Line(l);
                              },
                              [&b](size_t i, const T3DFace3& f) {
                                b.At(i);
                                b.Face3(f);
                              },
                              [&b](size_t i, const T3DFace4& f) {
                                b.At(i);
                                b.Face4(f);
                              }});
  return out;
}

}  // namespace vilk
