#include "convert/WallOutlines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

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
// share a corner (the first one found: the neighbouring cells in turn, the
// corners of a cell in the order they were made). The cells are kept in
// one open-addressed table of corner numbers, sized once for every end
// there can be, so a layer's walls take no allocation each.
class Corners {
 public:
  explicit Corners(size_t ends) : table_(std::bit_ceil(2 * ends + 2), -1) {
    ends_.reserve(ends);
    cells_.reserve(ends);
  }

  // The corner of e, made when none lies within the tolerance; -1 for a
  // plan point too far out for the grid.
  int32_t Of(const End& e) {
    const double cx = std::floor(e.x / kCell), cy = std::floor(e.y / kCell);
    if (!(std::fabs(cx) < 1e15 && std::fabs(cy) < 1e15)) return -1;
    const Cell home{static_cast<int64_t>(cx), static_cast<int64_t>(cy)};
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const Cell cell{home.x + dx, home.y + dy};
        // Linear probing keeps a cell's corners in the order they were made.
        for (size_t s = Slot(cell); table_[s] >= 0; s = (s + 1) & (table_.size() - 1)) {
          const auto c = static_cast<size_t>(table_[s]);
          if (cells_[c] == cell && SameEnd(ends_[c], e)) return table_[s];
        }
      }
    }
    const auto c = static_cast<int32_t>(ends_.size());
    ends_.push_back(e);
    cells_.push_back(home);
    size_t s = Slot(home);
    while (table_[s] >= 0) s = (s + 1) & (table_.size() - 1);
    table_[s] = c;
    return c;
  }
  const End& at(int32_t c) const { return ends_[static_cast<size_t>(c)]; }
  size_t size() const { return ends_.size(); }

 private:
  static constexpr double kCell = 1e-4;  // the tolerance: a match lies in a neighbouring cell
  struct Cell {
    int64_t x, y;
    bool operator==(const Cell&) const = default;
  };
  size_t Slot(const Cell& c) const {
    uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(c.y);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h) & (table_.size() - 1);
  }
  std::vector<End> ends_;
  std::vector<Cell> cells_;     // each corner's cell
  std::vector<int32_t> table_;  // corner numbers, -1 where none; at most half full
};

// Lists per corner in one array: corner c's entries lie from first[c] on.
struct CornerLists {
  std::vector<int32_t> first, items;
};

}  // namespace

void WallOutlines::Add(const T3DEntData& model, int32_t face) {
  const T3DFace4& f = model.f4[static_cast<size_t>(face)];
  // The horizontal part of the face's normal (Newell) against the left of
  // the plan line: which side it looks to.
  const T3DPoint q[4] = {f.p1, f.p2, f.p3, f.p4};
  double nx = 0, ny = 0;
  for (int i = 0; i < 4; ++i) {
    const T3DPoint& a = q[i];
    const T3DPoint& b = q[(i + 1) % 4];
    nx += (a.y - b.y) * (a.z + b.z);
    ny += (a.z - b.z) * (a.x + b.x);
  }
  const double left = -(f.p2.y - f.p1.y) * nx + (f.p2.x - f.p1.x) * ny;
  if (!(left != 0)) return;
  walls_.push_back(Wall{face, left > 0 ? 1 : -1});
}

void WallOutlines::FaceOutward(T3DEntData& model) {
  if (walls_.empty()) return;
  // The walls as edges between corners.
  Corners corners(2 * walls_.size());
  struct Edge {
    int32_t u, v;  // corners of end 1 and end 2
    int32_t face;
    int side;
    bool alive;
  };
  std::vector<Edge> edges;
  edges.reserve(walls_.size());
  for (const Wall& w : walls_) {
    const T3DFace4& f = model.f4[static_cast<size_t>(w.face)];
    const int32_t u =
        corners.Of({f.p1.x, f.p1.y, std::fmin(f.p1.z, f.p4.z), std::fmax(f.p1.z, f.p4.z)});
    const int32_t v =
        corners.Of({f.p2.x, f.p2.y, std::fmin(f.p2.z, f.p3.z), std::fmax(f.p2.z, f.p3.z)});
    if (u >= 0 && v >= 0 && u != v) edges.push_back({u, v, w.face, w.side, true});
  }
  walls_.clear();
  const size_t nc = corners.size();
  // The edges at each corner, in the order of the edges.
  CornerLists at;
  at.first.assign(nc + 1, 0);
  for (const Edge& e : edges) {
    ++at.first[static_cast<size_t>(e.u) + 1];
    ++at.first[static_cast<size_t>(e.v) + 1];
  }
  for (size_t c = 0; c < nc; ++c) at.first[c + 1] += at.first[c];
  at.items.resize(2 * edges.size());
  {
    std::vector<int32_t> fill(at.first.begin(), at.first.end() - 1);
    for (size_t e = 0; e < edges.size(); ++e) {
      at.items[static_cast<size_t>(fill[static_cast<size_t>(edges[e].u)]++)] =
          static_cast<int32_t>(e);
      at.items[static_cast<size_t>(fill[static_cast<size_t>(edges[e].v)]++)] =
          static_cast<int32_t>(e);
    }
  }
  const auto edgesAt = [&](size_t c) {
    return std::span<const int32_t>(at.items.data() + at.first[c],
                                    static_cast<size_t>(at.first[c + 1] - at.first[c]));
  };
  // Loose walls cannot close anything: strip every wall with an end that
  // meets no other, until none is left.
  std::vector<int32_t> degree(nc), loose;
  for (size_t c = 0; c < nc; ++c) {
    degree[c] = at.first[c + 1] - at.first[c];
    if (degree[c] == 1) loose.push_back(static_cast<int32_t>(c));
  }
  while (!loose.empty()) {
    const auto c = static_cast<size_t>(loose.back());
    loose.pop_back();
    for (const int32_t e : edgesAt(c)) {
      Edge& edge = edges[static_cast<size_t>(e)];
      if (!edge.alive) continue;
      edge.alive = false;
      for (const int32_t end : {edge.u, edge.v}) {
        if (--degree[static_cast<size_t>(end)] == 1) loose.push_back(end);
      }
    }
  }
  // Around each corner its walls in counter-clockwise order, as half-edges
  // leaving it: 2e runs u -> v, 2e + 1 runs v -> u. They take the places of
  // the corner's edges, the first `degree` of them.
  std::vector<int32_t> around(at.items.size());
  std::vector<int32_t> slot(edges.size() * 2, -1);  // a half-edge's place around its tail
  std::vector<std::pair<double, int32_t>> out;
  for (size_t c = 0; c < nc; ++c) {
    out.clear();
    for (const int32_t e : edgesAt(c)) {
      const Edge& edge = edges[static_cast<size_t>(e)];
      if (!edge.alive) continue;
      const bool forward = edge.u == static_cast<int32_t>(c);
      const End& from = corners.at(static_cast<int32_t>(c));
      const End& to = corners.at(forward ? edge.v : edge.u);
      out.emplace_back(std::atan2(to.y - from.y, to.x - from.x), 2 * e + (forward ? 0 : 1));
    }
    std::sort(out.begin(), out.end());
    degree[c] = static_cast<int32_t>(out.size());
    for (size_t k = 0; k < out.size(); ++k) {
      slot[static_cast<size_t>(out[k].second)] = static_cast<int32_t>(k);
      around[static_cast<size_t>(at.first[c]) + k] = out[k].second;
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
      const auto c = static_cast<size_t>(tail(twin));
      const auto n = static_cast<size_t>(degree[c]);
      const auto k = static_cast<size_t>(slot[static_cast<size_t>(twin)]);
      h = around[static_cast<size_t>(at.first[c]) + (k + n - 1) % n];
    }
    if (!(area < 0)) continue;
    std::sort(face.begin(), face.end());
    for (size_t i = 0; i < face.size(); ++i) {
      const int32_t e = face[i] / 2;
      // Both sides of this wall are on the boundary: it closes nothing.
      if ((i > 0 && face[i - 1] / 2 == e) || (i + 1 < face.size() && face[i + 1] / 2 == e))
        continue;
      const Edge& edge = edges[static_cast<size_t>(e)];
      const int outside = face[i] % 2 == 0 ? 1 : -1;  // left of end 1 -> end 2 is +1
      if (edge.side * outside < 0) model.TurnFace4(edge.face);
    }
  }
}

}  // namespace vilk
