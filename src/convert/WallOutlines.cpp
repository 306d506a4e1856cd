#include "convert/WallOutlines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "util/MyFunc.h"

namespace vilk {

namespace {

constexpr int32_t kLevel = 4;

struct End {
  double x, y, low, high;
};

bool SameEnd(const End& a, const End& b) {
  return SamePointTol(kLevel, a.x, a.y, b.x, b.y) && SameRealTol(kLevel, a.low, b.low) &&
         SameRealTol(kLevel, a.high, b.high);
}

// Wall ends joined into corners: ends within the tolerance of one another
// share a corner (the first one found).
class Corners {
 public:
  // The corner of e, made when none lies within the tolerance; -1 for a
  // plan point too far out for the grid.
  int32_t Of(const End& e) {
    const double cx = std::floor(e.x / kCell), cy = std::floor(e.y / kCell);
    if (!(std::fabs(cx) < 1e15 && std::fabs(cy) < 1e15)) return -1;
    const auto ix = static_cast<int64_t>(cx), iy = static_cast<int64_t>(cy);
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = cells_.find(Key(ix + dx, iy + dy));
        if (it == cells_.end()) continue;
        for (const int32_t c : it->second) {
          if (SameEnd(ends_[static_cast<size_t>(c)], e)) return c;
        }
      }
    }
    const auto c = static_cast<int32_t>(ends_.size());
    ends_.push_back(e);
    cells_[Key(ix, iy)].push_back(c);
    return c;
  }
  const End& at(int32_t c) const { return ends_[static_cast<size_t>(c)]; }
  size_t size() const { return ends_.size(); }

 private:
  static constexpr double kCell = 1e-4;  // the tolerance: a match lies in a neighbouring cell
  static uint64_t Key(int64_t x, int64_t y) {
    return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y);
  }
  std::vector<End> ends_;
  std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

}  // namespace

void WallOutlines::Add(int32_t face, const T3DPoint& p1, const T3DPoint& p2, const T3DPoint& p3,
                       const T3DPoint& p4) {
  // The horizontal part of the face's normal (Newell) against the left of
  // the plan line: which side it looks to.
  const T3DPoint q[4] = {p1, p2, p3, p4};
  double nx = 0, ny = 0;
  for (int i = 0; i < 4; ++i) {
    const T3DPoint& a = q[i];
    const T3DPoint& b = q[(i + 1) % 4];
    nx += (a.y - b.y) * (a.z + b.z);
    ny += (a.z - b.z) * (a.x + b.x);
  }
  const double left = -(p2.y - p1.y) * nx + (p2.x - p1.x) * ny;
  if (!(left != 0)) return;
  walls_.push_back(Wall{face, p1.x, p1.y, std::fmin(p1.z, p4.z), std::fmax(p1.z, p4.z), p2.x, p2.y,
                        std::fmin(p2.z, p3.z), std::fmax(p2.z, p3.z), left > 0 ? 1 : -1});
}

void WallOutlines::FaceOutward(T3DEntData& model) {
  // The walls as edges between corners.
  Corners corners;
  struct Edge {
    int32_t u, v;  // corners of end 1 and end 2
    int32_t face;
    int side;
    bool alive;
  };
  std::vector<Edge> edges;
  for (size_t w = 0; w < walls_.size(); ++w) {
    const Wall& a = walls_[w];
    const int32_t u = corners.Of({a.x1, a.y1, a.low1, a.high1});
    const int32_t v = corners.Of({a.x2, a.y2, a.low2, a.high2});
    if (u >= 0 && v >= 0 && u != v) edges.push_back({u, v, a.face, a.side, true});
  }
  walls_.clear();
  const size_t nc = corners.size();
  std::vector<std::vector<int32_t>> at(nc);  // edges at each corner
  for (size_t e = 0; e < edges.size(); ++e) {
    at[static_cast<size_t>(edges[e].u)].push_back(static_cast<int32_t>(e));
    at[static_cast<size_t>(edges[e].v)].push_back(static_cast<int32_t>(e));
  }
  // Loose walls cannot close anything: strip every wall with an end that
  // meets no other, until none is left.
  std::vector<int32_t> degree(nc), loose;
  for (size_t c = 0; c < nc; ++c) {
    degree[c] = static_cast<int32_t>(at[c].size());
    if (degree[c] == 1) loose.push_back(static_cast<int32_t>(c));
  }
  while (!loose.empty()) {
    const auto c = static_cast<size_t>(loose.back());
    loose.pop_back();
    for (const int32_t e : at[c]) {
      Edge& edge = edges[static_cast<size_t>(e)];
      if (!edge.alive) continue;
      edge.alive = false;
      for (const int32_t end : {edge.u, edge.v}) {
        if (--degree[static_cast<size_t>(end)] == 1) loose.push_back(end);
      }
    }
  }
  // Around each corner its walls in counter-clockwise order, as half-edges
  // leaving it: 2e runs u -> v, 2e + 1 runs v -> u.
  std::vector<std::vector<int32_t>> around(nc);
  std::vector<int32_t> slot(edges.size() * 2, -1);  // a half-edge's place around its tail
  for (size_t c = 0; c < nc; ++c) {
    std::vector<std::pair<double, int32_t>> out;
    for (const int32_t e : at[c]) {
      const Edge& edge = edges[static_cast<size_t>(e)];
      if (!edge.alive) continue;
      const bool forward = edge.u == static_cast<int32_t>(c);
      const End& from = corners.at(static_cast<int32_t>(c));
      const End& to = corners.at(forward ? edge.v : edge.u);
      out.emplace_back(std::atan2(to.y - from.y, to.x - from.x), 2 * e + (forward ? 0 : 1));
    }
    std::sort(out.begin(), out.end());
    for (const auto& [angle, h] : out) {
      slot[static_cast<size_t>(h)] = static_cast<int32_t>(around[c].size());
      around[c].push_back(h);
    }
  }
  const auto tail = [&](int32_t h) {
    const Edge& e = edges[static_cast<size_t>(h / 2)];
    return h % 2 == 0 ? e.u : e.v;
  };
  // Each face of the walls' plan, walked with the face on the left: turning
  // as far right as possible at each corner. The outer boundary of a
  // connected set is the one walk whose area is negative; on it the
  // outside lies left of every step.
  std::vector<char> walked(edges.size() * 2, 0);
  std::vector<int32_t> face;
  for (size_t start = 0; start < walked.size(); ++start) {
    if (walked[start] || slot[start] < 0) continue;
    face.clear();
    double area = 0;
    auto h = static_cast<int32_t>(start);
    while (!walked[static_cast<size_t>(h)]) {
      walked[static_cast<size_t>(h)] = 1;
      face.push_back(h);
      const int32_t twin = h ^ 1;
      const End& a = corners.at(tail(h));
      const End& b = corners.at(tail(twin));
      area += a.x * b.y - b.x * a.y;
      const auto& ring = around[static_cast<size_t>(tail(twin))];
      const auto k = static_cast<size_t>(slot[static_cast<size_t>(twin)]);
      h = ring[(k + ring.size() - 1) % ring.size()];
    }
    if (!(area < 0)) continue;
    std::sort(face.begin(), face.end());
    for (size_t i = 0; i < face.size(); ++i) {
      const int32_t e = face[i] / 2;
      // Both sides of this wall are on the boundary: it closes nothing.
      if ((i > 0 && face[i - 1] / 2 == e) || (i + 1 < face.size() && face[i + 1] / 2 == e)) continue;
      const Edge& edge = edges[static_cast<size_t>(e)];
      const int outside = face[i] % 2 == 0 ? 1 : -1;  // left of end 1 -> end 2 is +1
      if (edge.side * outside < 0) model.TurnFace4(edge.face);
    }
  }
}

}  // namespace vilk
