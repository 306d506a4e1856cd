#include "app/SectionCut.h"

#include <array>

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

}  // namespace vilk
