#include "app/SectionCut.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "model/ModelWalk.h"
#include "util/MyFunc.h"

namespace vilk {

std::vector<TSectionLevel> SectionLevels(const TJGdata& jg, double f) {
  std::vector<TSectionLevel> levels;
  for (int32_t g = 0; g < static_cast<int32_t>(jg.LGrpName.size()) && g < 16; ++g) {
    const Text& name = jg.LGrpName[static_cast<size_t>(g)];
    double level = 0;
    if (!LevelDirective(LowerText(name), level)) continue;
    // "#lv2700,2階" shows as "2階"; a name that is the directive alone as it is.
    const int32_t comma = FindText(u",", name);
    Text caption = comma >= 0 ? TextFrom(name, comma + 1) : name;
    if (caption.empty()) caption = name;
    levels.push_back({caption, level * f});
  }
  return levels;
}

double CutAboveFloor(double scl) { return scl > 0 ? 1200 / scl : 0; }

namespace {

// The crossing of the plane with each edge of a polygon: a convex face
// gives two (or none); more from a bent quadrilateral pair up in order.
template <size_t N>
void CutFace(const std::array<T3DPoint, N>& c, double z, TSectionMarks& marks) {
  std::vector<T3DPoint> hits;
  for (size_t i = 0; i < N; ++i) {
    const T3DPoint& a = c[i];
    const T3DPoint& b = c[(i + 1) % N];
    if ((a.z < z) == (b.z < z)) continue;
    const double t = (z - a.z) / (b.z - a.z);
    hits.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, z});
  }
  for (size_t i = 0; i + 1 < hits.size(); i += 2) {
    marks.segments.push_back(hits[i]);
    marks.segments.push_back(hits[i + 1]);
  }
}

}  // namespace

TSectionMarks SectionMarks(const T3DEntData& model, const TLayerSet& hidden, double z) {
  TSectionMarks marks;
  const bool layered = model.enLay.size() >= static_cast<size_t>(std::max(model.enN, 0));
  const auto shown = [&](size_t i) { return !layered || !hidden.test(model.enLay[i]); };
  ForEachItem(model, Overload{[&](size_t i, const T3DLine& l) {
                                if (!shown(i) || (l.p1.z < z) == (l.p2.z < z)) return;
                                const double t = (z - l.p1.z) / (l.p2.z - l.p1.z);
                                marks.points.push_back({l.p1.x + (l.p2.x - l.p1.x) * t,
                                                        l.p1.y + (l.p2.y - l.p1.y) * t, z});
                              },
                              [&](size_t i, const T3DFace3& f) {
                                if (shown(i)) CutFace<3>({f.p1, f.p2, f.p3}, z, marks);
                              },
                              [&](size_t i, const T3DFace4& f) {
                                if (shown(i)) CutFace<4>({f.p1, f.p2, f.p3, f.p4}, z, marks);
                              }});
  return marks;
}

namespace {

// From the lower end, so that two faces sharing an edge cut it at one point.
T3DPoint Crossing(T3DPoint a, T3DPoint b, double z) {
  if (a.z > b.z) std::swap(a, b);
  const double t = (z - a.z) / (b.z - a.z);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, z};
}

// The polygon's part at or below z, corners in the same turn: one more
// corner than it had for a plane face, up to twice as many for a bent
// quadrilateral whose corners go up and down in turn.
template <size_t N>
size_t ClipBelow(const std::array<T3DPoint, N>& c, double z, std::array<T3DPoint, 2 * N>& out) {
  size_t n = 0;
  for (size_t i = 0; i < N; ++i) {
    const T3DPoint& a = c[i];
    const T3DPoint& b = c[(i + 1) % N];
    if (a.z <= z) out[n++] = a;
    // A corner on the plane is its own crossing.
    if ((a.z < z && b.z > z) || (a.z > z && b.z < z)) out[n++] = Crossing(a, b, z);
  }
  return n;
}

// The part as a fan of quadrilaterals from its first corner, a triangle
// where three corners are left.
template <size_t N>
void AddCutFace(const std::array<T3DPoint, N>& c, int32_t r, int32_t g, int32_t b, double z,
                T3DEntData& below) {
  std::array<T3DPoint, 2 * N> p;
  const size_t n = ClipBelow(c, z, p);
  for (size_t i = 1; i + 1 < n; i += 2) {
    if (i + 2 < n) below.AddFace4(r, g, b, p[0], p[i], p[i + 1], p[i + 2]);
    else below.AddFace3(r, g, b, p[0], p[i], p[i + 1]);
  }
}

}  // namespace

void CutBelow(const T3DEntData& model, double z, T3DEntData& below) {
  // A cut face may become two items: the budget was the model's to keep.
  below.enLimit = std::numeric_limits<int32_t>::max();
  const auto layer = [&](size_t i) {
    below.curLay = i < model.enLay.size() ? model.enLay[i] : uint8_t{0};
  };
  ForEachItem(model, Overload{[&](size_t i, const T3DLine& l) {
                                // Above, or only an end touching the cut from above.
                                if (std::min(l.p1.z, l.p2.z) >= z && std::max(l.p1.z, l.p2.z) > z)
                                  return;
                                layer(i);
                                const T3DPoint a = l.p1.z <= z ? l.p1 : Crossing(l.p2, l.p1, z);
                                const T3DPoint b = l.p2.z <= z ? l.p2 : Crossing(l.p1, l.p2, z);
                                below.AddLine(l.r, l.g, l.b, a, b);
                              },
                              [&](size_t i, const T3DFace3& f) {
                                layer(i);
                                AddCutFace<3>({f.p1, f.p2, f.p3}, f.r, f.g, f.b, z, below);
                              },
                              [&](size_t i, const T3DFace4& f) {
                                layer(i);
                                AddCutFace<4>({f.p1, f.p2, f.p3, f.p4}, f.r, f.g, f.b, z, below);
                              }});
}

}  // namespace vilk
