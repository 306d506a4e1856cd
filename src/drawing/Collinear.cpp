/*
 * Segments are reduced to a key for the straight line they lie on and an extent along it, so that
 * finding collinear ones becomes sorting and comparing intervals. One pass subtracts the extents
 * of the model's lines from those of face edges in space; the other merges touching extents in the
 * drawing plane. Both need the canonical direction, which makes extents comparable whichever way a
 * segment was drawn.
 */
#include "drawing/Collinear.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "drawing/DrawingView.h"
#include "drawing/PointKey.h"

namespace vilk {

namespace {

// Directions agree when their components do to this.
constexpr double kDirectionStep = 1e-7;

struct Keyed {
  uint64_t key;
  uint32_t index;
  double s0, s1;  // the segment's extent along its line's direction (s0 <= s1)
};

// Within a line the extents ascend by low end, which lets both passes below compare a segment with
// just the last interval built so far.
void SortByKey(std::vector<Keyed>& v) {
  std::sort(v.begin(), v.end(), [](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : a.s0 < b.s0;
  });
}

// The direction with its largest component positive, so both ways along a
// line give one key.
template <size_t D>
std::array<double, D> Canonical(std::array<double, D> d) {
  // (-0.8, 0.6) and (0.8, -0.6) both give (0.8, -0.6); of equal magnitudes the first component
  // decides.
  size_t big = 0;
  for (size_t i = 1; i < D; ++i)
    if (std::fabs(d[i]) > std::fabs(d[big])) big = i;
  if (d[big] < 0)
    for (double& c : d) c = -c;
  return d;
}

T3DPoint Direction3(const Segment3& s) {
  const T3DPoint d = Sub(s.b, s.a);
  const double len = std::sqrt(Dot(d, d));
  const auto c = Canonical<3>({d.x / len, d.y / len, d.z / len});
  return {c[0], c[1], c[2]};
}

std::array<double, 2> Direction2(const DrawnSegment& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double len = std::hypot(dx, dy);
  return Canonical<2>({dx / len, dy / len});
}

// The line a 3D segment lies on, and its extent along it.
Keyed LineOf(const Segment3& s, uint32_t index, double tol) {
  const T3DPoint d = Direction3(s);
  const double sa = Dot(s.a, d), sb = Dot(s.b, d);
  // The point of the line nearest the origin: taking away the part along d leaves the same point
  // whichever segment of the line is given.
  const T3DPoint o = Sub(s.a, {d.x * sa, d.y * sa, d.z * sa});
  return {KeyOf({GridStep(d.x, kDirectionStep), GridStep(d.y, kDirectionStep), GridStep(d.z, kDirectionStep),
                 GridStep(o.x, tol), GridStep(o.y, tol), GridStep(o.z, tol)}),
          index, std::min(sa, sb), std::max(sa, sb)};
}

}  // namespace

void RemoveCoveredEdges(std::vector<Segment3>& segments, size_t lines, double tol) {
  if (lines == 0 || lines == segments.size()) return;
  std::vector<bool> drop(segments.size(), false);
  std::vector<Keyed> edges;
  for (size_t i = lines; i < segments.size(); ++i)
    edges.push_back(LineOf(segments[i], static_cast<uint32_t>(i), tol));
  SortByKey(edges);
  // The lines on the same straight lines as the other edges cover parts of
  // them; a table of bits by key passes the few such lines on to the search.
  std::vector<bool> maybe(size_t{1} << 20, false);
  // The top 20 bits of the key index the 2^20 entries; a shared entry only lets a line through to
  // the exact search below.
  for (const Keyed& e : edges) maybe[e.key >> 44] = true;
  std::vector<Keyed> covers;
  for (size_t i = 0; i < lines && !edges.empty(); ++i) {
    const Keyed k = LineOf(segments[i], static_cast<uint32_t>(i), tol);
    if (!maybe[k.key >> 44]) continue;
    const auto at = std::lower_bound(edges.begin(), edges.end(), k.key,
                                     [](const Keyed& e, uint64_t key) { return e.key < key; });
    if (at != edges.end() && at->key == k.key) covers.push_back(k);
  }
  SortByKey(covers);
  std::vector<Segment3> pieces;
  std::vector<std::pair<double, double>> cover, left;
  size_t c = 0;
  for (size_t i = 0; i < edges.size();) {
    size_t j = i;
    while (j < edges.size() && edges[j].key == edges[i].key) ++j;
    while (c < covers.size() && covers[c].key < edges[i].key) ++c;
    cover.clear();
    // Both lists ascend by key, so c only moves forward; overlapping covers merge into one
    // interval, 2..4 and 3..6 into 2..6.
    for (; c < covers.size() && covers[c].key == edges[i].key; ++c) {
      if (!cover.empty() && covers[c].s0 <= cover.back().second + tol)
        cover.back().second = std::max(cover.back().second, covers[c].s1);
      else
        cover.emplace_back(covers[c].s0, covers[c].s1);
    }
    for (size_t k = i; k < j && !cover.empty(); ++k) {
      const Keyed& e = edges[k];
      // The parts of [s0, s1] outside the cover.
      double from = e.s0;
      // An edge 0..10 under a cover 2..6 leaves 0..2 and 6..10; remainders no longer than tol are
      // dropped.
      left.clear();
      for (const auto& [c0, c1] : cover) {
        if (c1 < from) continue;
        if (c0 > e.s1) break;
        if (c0 - from > tol) left.emplace_back(from, c0);
        from = std::max(from, c1);
      }
      if (e.s1 - from > tol) left.emplace_back(from, e.s1);
      // An edge that no cover cut stays in place; its bounds were copied unchanged, so exact
      // comparison works.
      if (left.size() == 1 && left[0].first == e.s0 && left[0].second == e.s1) continue;
      drop[e.index] = true;
      const Segment3& s = segments[e.index];
      const T3DPoint d = Direction3(s);
      const double sa = Dot(s.a, d), sb = Dot(s.b, d);
      // When the canonical direction runs from b to a, sa exceeds sb and the quotient still holds:
      // with sa 10 and sb 0, position 2 gives 0.8.
      for (const auto& [p0, p1] : left)
        pieces.push_back({Lerp(s.a, s.b, (p0 - sa) / (sb - sa)), Lerp(s.a, s.b, (p1 - sa) / (sb - sa)),
                          s.rgb, s.layer});
    }
    i = j;
  }
  // Only edges are ever marked, so the lines keep their places at the front and the pieces follow
  // the surviving edges.
  size_t out = 0;
  for (size_t i = 0; i < segments.size(); ++i)
    if (!drop[i]) segments[out++] = segments[i];
  segments.resize(out);
  segments.insert(segments.end(), pieces.begin(), pieces.end());
}

std::vector<DrawnSegment> JoinCollinear(std::vector<DrawnSegment> segments, double tolerance) {
  std::vector<Keyed> keyed;
  keyed.reserve(segments.size());
  for (uint32_t i = 0; i < segments.size(); ++i) {
    const DrawnSegment& s = segments[i];
    // A segment without length has no direction to key on; it is left out of the result, and so is
    // one whose length is NaN.
    if (!(std::hypot(s.x2 - s.x1, s.y2 - s.y1) > 0)) continue;
    const auto d = Direction2(s);
    const double sa = s.x1 * d[0] + s.y1 * d[1], sb = s.x2 * d[0] + s.y2 * d[1];
    const double offset = s.y1 * d[0] - s.x1 * d[1];
    keyed.push_back({KeyOf({s.layer, s.rgb, GridStep(d[0], kDirectionStep), GridStep(d[1], kDirectionStep),
                            GridStep(offset, tolerance)}),
                     i, std::min(sa, sb), std::max(sa, sb)});
  }
  SortByKey(keyed);
  std::vector<DrawnSegment> joined;
  joined.reserve(keyed.size());
  // The low or the high end of a segment along its line.
  const auto end_at = [&](const Keyed& k, bool high) {
    const DrawnSegment& s = segments[k.index];
    const auto d = Direction2(s);
    const bool first_low = s.x1 * d[0] + s.y1 * d[1] <= s.x2 * d[0] + s.y2 * d[1];
    return first_low != high ? std::pair{s.x1, s.y1} : std::pair{s.x2, s.y2};
  };
  for (size_t j = 0; j < keyed.size();) {
    // A run of touching pieces from j on.
    const size_t start = j;
    double reach = keyed[j].s1;
    size_t far = j;
    ++j;
    // The furthest end so far decides, not the last piece's: after 0..10 and 2..4, a piece from 10
    // still touches.
    while (j < keyed.size() && keyed[j].key == keyed[start].key && keyed[j].s0 <= reach + tolerance) {
      if (keyed[j].s1 > reach) {
        reach = keyed[j].s1;
        far = j;
      }
      ++j;
    }
    DrawnSegment s = segments[keyed[start].index];
    // A lone piece keeps its own ends and direction; a joined one copies original end coordinates
    // rather than recomputing them from the extents.
    if (j - start > 1) {
      const auto [x1, y1] = end_at(keyed[start], false);
      const auto [x2, y2] = end_at(keyed[far], true);
      s.x1 = x1;
      s.y1 = y1;
      s.x2 = x2;
      s.y2 = y2;
    }
    joined.push_back(s);
  }
  return joined;
}

}  // namespace vilk
