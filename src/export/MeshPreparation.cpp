#include "export/MeshPreparation.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

#include "export/ModelBounds.h"
#include "export/Weld.h"
#include "model/ModelWalk.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// FaceNormal's unit normal where it gives one. It leaves a cross product of
// length 1e-10 or less as it is (0 0 2e-11 for a triangle of 1e-12) and
// loses one that overflows; such a triangle still has a direction, found
// from its edges scaled near 1 by a power of two (exact, so corners on a
// line still give none). Without a direction: false.
bool Direction(const T3DPoint& p1, const T3DPoint& p2, const T3DPoint& p3, T3DPoint& out) {
  FaceNormal(out, p1, p2, p3);
  const double len = std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z);
  if (std::fabs(len - 1) < 1e-6) return true;
  T3DPoint u{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, v{p3.x - p1.x, p3.y - p1.y, p3.z - p1.z};
  const double s = std::max({std::fabs(u.x), std::fabs(u.y), std::fabs(u.z), std::fabs(v.x),
                             std::fabs(v.y), std::fabs(v.z)});
  if (!(s > 0) || !std::isfinite(s)) return false;
  int e = 0;
  std::frexp(s, &e);
  u = {std::ldexp(u.x, -e), std::ldexp(u.y, -e), std::ldexp(u.z, -e)};
  v = {std::ldexp(v.x, -e), std::ldexp(v.y, -e), std::ldexp(v.z, -e)};
  const T3DPoint c{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const double c_len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  if (!(c_len > 0) || !std::isfinite(c_len)) return false;
  out = {c.x / c_len, c.y / c_len, c.z / c_len};
  return true;
}

T3DPoint UnitNormal(const T3DPoint& p1, const T3DPoint& p2, const T3DPoint& p3) {
  T3DPoint n;
  return Direction(p1, p2, p3, n) ? n : T3DPoint{0, 0, 1};
}

bool Planar(const T3DFace4& f) {
  T3DPoint a, b;
  if (!Direction(f.p1, f.p2, f.p3, a) || !Direction(f.p1, f.p3, f.p4, b)) return false;
  return a.x * b.x + a.y * b.y + a.z * b.z >= 1 - 1e-6;
}

// A layer's preparation; its buffers live on from layer to layer.
class Preparer {
 public:
  Preparer(const T3DEntData& m, const LayerGroups& t, const MeshNeeds& needs, double q,
           const T3DPoint& centre)
      : m_(m), t_(t), needs_(needs), q_(q), centre_(centre) {}

  // With `per_group` (not under kLayer) `visit` hears of each group alone.
  MeshStatus Run(const std::function<bool(const LayerMesh&)>& visit, bool per_group) {
    for (size_t i = 0; i < t_.groups.size();) {
      const uint8_t layer = t_.groups[i].layer;
      size_t end = i;
      while (end < t_.groups.size() && t_.groups[end].layer == layer) ++end;
      for (size_t g = i; per_group && g < end; ++g) {
        const MeshStatus s = Layer(layer, g, g + 1);
        if (s != MeshStatus::kDone) return s;
        if (!visit(mesh_)) return MeshStatus::kStopped;
      }
      if (!per_group) {
        const MeshStatus s = Layer(layer, i, end);
        if (s != MeshStatus::kDone) return s;
        if (!visit(mesh_)) return MeshStatus::kStopped;
      }
      i = end;
    }
    return MeshStatus::kDone;
  }

 private:
  MeshStatus Layer(uint8_t layer, size_t begin, size_t end) {
    mesh_.layer = layer;
    mesh_.groups.resize(end - begin);
    const size_t sets = needs_.weld == MeshNeeds::Weld::kPrimitive ? 2 * (end - begin)
                        : needs_.weld == MeshNeeds::Weld::kGroup   ? end - begin
                                                                   : 1;
    mesh_.positions.resize(sets);
    StartSet();
    layer_set_.points.clear();
    layer_set_.floats.clear();
    offsets_.clear();
    for (size_t k = 0; k < end - begin; ++k)
      if (!Group(k, t_.groups[begin + k])) return Failure();
    if (needs_.weld == MeshNeeds::Weld::kLayer) {
      // Then the groups' distinct positions, in group order, across the layer.
      points_.swap(layer_set_.points);
      floats_.swap(layer_set_.floats);
      // The group buffers' room (the largest group's corners) goes back
      // before the weld across the layer, whose positions are welded in
      // their own buffer: a layer's welded positions are then alone in
      // memory beside its indices while the writer reads them.
      layer_set_ = {};
      group_set_ = {};
      corners_ = points_.size() + floats_.size();
      // Each group's positions are distinct already: few repeats are left.
      if (!EndSet(mesh_.positions[0], true, corners_)) return Failure();
      points_ = {};
      floats_ = {};
      for (size_t k = 0; k < mesh_.groups.size(); ++k) {
        for (uint32_t& i : mesh_.groups[k].faces) i = remap_[offsets_[k] + i];
        for (uint32_t& i : mesh_.groups[k].lines) i = remap_[offsets_[k] + i];
      }
    }
    return MeshStatus::kDone;
  }

  // Group `g` as mesh_.groups[k], its sets at their places in
  // mesh_.positions (kLayer: gathered for the weld across the layer).
  // False when a float is not finite or the corners are too many.
  bool Group(size_t k, const LayerColourGroup& g) {
    GroupMesh& gm = mesh_.groups[k];
    gm.group = &g;
    gm.face_sizes.clear();
    gm.face_normal.clear();
    gm.normals.clear();
    normals_.clear();
    // Room for the group's corners at once, not grown by copies.
    const size_t corners = corners_ + 6 * g.face_count + 2 * g.line_count;
    if (needs_.floats)
      floats_.reserve(corners);
    else
      points_.reserve(corners);
    Faces(gm, {t_.faces.data() + g.face_begin, g.face_count});
    const size_t faces_end = corners_;
    switch (needs_.weld) {
      case MeshNeeds::Weld::kPrimitive:
        gm.face_positions = 2 * k;
        if (!EndSet(mesh_.positions[2 * k])) return false;
        Take(gm.faces, 0, faces_end);
        StartSet();
        Lines({t_.lines.data() + g.line_begin, g.line_count});
        gm.line_positions = 2 * k + 1;
        if (!EndSet(mesh_.positions[2 * k + 1])) return false;
        Take(gm.lines, 0, corners_);
        StartSet();
        break;
      case MeshNeeds::Weld::kGroup:
        Lines({t_.lines.data() + g.line_begin, g.line_count});
        gm.face_positions = gm.line_positions = k;
        if (!EndSet(mesh_.positions[k])) return false;
        Take(gm.faces, 0, faces_end);
        Take(gm.lines, faces_end, corners_);
        StartSet();
        break;
      case MeshNeeds::Weld::kLayer:
        // Welded group by group first: small tables that stay in cache,
        // and the same numbering as one weld over the whole layer.
        Lines({t_.lines.data() + g.line_begin, g.line_count});
        gm.face_positions = gm.line_positions = 0;
        if (!EndSet(group_set_)) return false;
        Take(gm.faces, 0, faces_end);
        Take(gm.lines, faces_end, corners_);
        offsets_.push_back(layer_set_.size());
        layer_set_.points.insert(layer_set_.points.end(), group_set_.points.begin(),
                                 group_set_.points.end());
        layer_set_.floats.insert(layer_set_.floats.end(), group_set_.floats.begin(),
                                 group_set_.floats.end());
        StartSet();
        break;
    }
    if (needs_.normals) {
      std::vector<uint32_t> map;
      const size_t distinct = welder_.WeldInPlace(normals_.data(), normals_.size(), sizeof(Float3), map);
      gm.normals.assign(normals_.begin(), normals_.begin() + static_cast<std::ptrdiff_t>(distinct));
      gm.face_normal = std::move(map);
    }
    return true;
  }

  MeshStatus Failure() const { return too_large_ ? MeshStatus::kTooLarge : MeshStatus::kTooMany; }

  void StartSet() {
    points_.clear();
    floats_.clear();
    corners_ = 0;
  }

  void Corner(const T3DPoint& p) {
    ++corners_;
    if (needs_.floats) {
      const double x = p.x * q_ - centre_.x, y = p.y * q_ - centre_.y, z = p.z * q_ - centre_.z;
      floats_.push_back(needs_.y_up ? Float3{static_cast<float>(x), static_cast<float>(z),
                                             static_cast<float>(-y)}
                                    : Float3{static_cast<float>(x), static_cast<float>(y),
                                             static_cast<float>(z)});
    } else {
      points_.push_back(needs_.y_up ? T3DPoint{p.x, p.z, -p.y} : p);
    }
  }

  void Normal(const T3DPoint& p1, const T3DPoint& p2, const T3DPoint& p3) {
    if (!needs_.normals) return;
    const T3DPoint n = UnitNormal(p1, p2, p3);
    const T3DPoint u = needs_.y_up ? T3DPoint{n.x, n.z, -n.y} : n;
    normals_.push_back({static_cast<float>(u.x), static_cast<float>(u.y), static_cast<float>(u.z)});
  }

  void Triangle(GroupMesh& gm, const T3DPoint& a, const T3DPoint& b, const T3DPoint& c) {
    Corner(a);
    Corner(b);
    Corner(c);
    if (needs_.quads) gm.face_sizes.push_back(3);
    Normal(a, b, c);
  }

  void Faces(GroupMesh& gm, std::span<const int32_t> items) {
    ForEachItemAt(m_, items,
                  Overload{[&](size_t, const T3DLine&) {},
                           [&](size_t, const T3DFace3& f) { Triangle(gm, f.p1, f.p2, f.p3); },
                           [&](size_t, const T3DFace4& f) {
                             if (needs_.quads && Planar(f)) {
                               for (const T3DPoint* p : {&f.p1, &f.p2, &f.p3, &f.p4}) Corner(*p);
                               gm.face_sizes.push_back(4);
                               Normal(f.p1, f.p2, f.p3);
                               return;
                             }
                             Triangle(gm, f.p1, f.p2, f.p3);
                             Triangle(gm, f.p1, f.p3, f.p4);
                           }});
  }

  void Lines(std::span<const int32_t> items) {
    ForEachItemAt(m_, items, [&](size_t, const auto& item) {
      if constexpr (std::is_same_v<std::decay_t<decltype(item)>, T3DLine>) {
        Corner(item.p1);
        Corner(item.p2);
      }
    });
  }

  // Welds the corners gathered since StartSet into `out`; remap_ then
  // numbers them. With `hand_over` (the gathered corners are not needed
  // again) `out` takes their buffer, else a copy of the distinct ones, so
  // that the gathering's room is reused. False when a float is not finite
  // or they are too many.
  // `distinct`, when known, is about how many of them are distinct.
  bool EndSet(MeshPositions& out, bool hand_over = false, size_t distinct = 0) {
    out.points.clear();
    out.floats.clear();
    if (corners_ >= size_t{UINT32_MAX}) return false;
    if (needs_.floats) {
      for (const Float3& f : floats_)
        if (!std::isfinite(f[0]) || !std::isfinite(f[1]) || !std::isfinite(f[2])) {
          too_large_ = true;
          return false;
        }
      Distinct(floats_, welder_.WeldInPlace(floats_.data(), floats_.size(), sizeof(Float3), remap_, distinct),
               out.floats, hand_over);
    } else {
      Distinct(points_, welder_.WeldInPlace(points_.data(), points_.size(), sizeof(T3DPoint), remap_, distinct),
               out.points, hand_over);
    }
    return true;
  }

  // The `distinct` vertices the weld left at the front of `gathered`,
  // handed to `out` or copied there.
  template <typename Vertex>
  static void Distinct(std::vector<Vertex>& gathered, size_t distinct, std::vector<Vertex>& out,
                       bool hand_over) {
    gathered.resize(distinct);
    if (hand_over) {
      out.swap(gathered);
    } else {
      out.assign(gathered.begin(), gathered.end());
    }
    gathered.clear();
  }

  void Take(std::vector<uint32_t>& to, size_t from, size_t end) const {
    to.assign(remap_.begin() + static_cast<std::ptrdiff_t>(from),
              remap_.begin() + static_cast<std::ptrdiff_t>(end));
  }

  const T3DEntData& m_;
  const LayerGroups& t_;
  const MeshNeeds& needs_;
  double q_;
  T3DPoint centre_;
  LayerMesh mesh_;
  std::vector<T3DPoint> points_;
  std::vector<Float3> floats_, normals_;
  std::vector<uint32_t> remap_;
  Welder welder_;
  // kLayer: one group's welded positions, all groups' one after another,
  // and where each group's begin there.
  MeshPositions group_set_, layer_set_;
  std::vector<size_t> offsets_;
  size_t corners_ = 0;
  bool too_large_ = false;
};

}  // namespace

T3DPoint LayeredCentre(const T3DEntData& model, const LayerGroups& groups, double q,
                       const Bounds* box) {
  if (box != nullptr)
    if (const std::optional<Bounds> scaled = ScaledBounds(*box, q)) return scaled->Centre();
  Bounds b;
  AddItemBounds(b, model, groups.faces, q);
  AddItemBounds(b, model, groups.lines, q);
  return b.Centre();
}

MeshStatus ForEachLayerMesh(const T3DEntData& model, const LayerGroups& groups,
                            const MeshNeeds& needs, double q, const T3DPoint& centre,
                            const std::function<bool(const LayerMesh&)>& visit) {
  return Preparer(model, groups, needs, q, centre).Run(visit, false);
}

MeshStatus ForEachGroupMesh(const T3DEntData& model, const LayerGroups& groups,
                            const MeshNeeds& needs, double q, const T3DPoint& centre,
                            const std::function<bool(const LayerMesh&)>& visit) {
  if (needs.weld == MeshNeeds::Weld::kLayer) throw std::invalid_argument("a layer's weld spans its groups");
  return Preparer(model, groups, needs, q, centre).Run(visit, true);
}

}  // namespace vilk
