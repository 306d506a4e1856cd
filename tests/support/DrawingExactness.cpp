/*
 * Measures a drawing against its model in both directions: how many points sampled on the drawn
 * segments lie on an unhidden model segment, and how many clearly visible points of the model's
 * lines are drawn. CheckDrawingExactness flattens the model into triangles and segments, derives
 * its tolerances from the picture's extent, then judges each sample by casting a ray. Grids over
 * the triangles, the model segments and the drawn segments narrow each search to nearby boxes. A
 * grid points to the vector of boxes it was built from, so that vector must outlive it and stay
 * unchanged.
 */
#include "support/DrawingExactness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/ModelWalk.h"

namespace vilk::test {

namespace {

using V = T3DPoint;
V operator-(const V& a, const V& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator+(const V& a, const V& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator*(const V& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(const V& a, const V& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V cross(const V& a, const V& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct Box2 {
  double x0, y0, x1, y1;
};

// A uniform grid of boxes in the picture plane.
class BoxGrid {
 public:
  // The grid is square with about 2 * sqrt(count) cells a side: 100 boxes give 20 by 20. A box is
  // entered in every cell it touches.
  void Build(const std::vector<Box2>& boxes) {
    boxes_ = &boxes;
    if (boxes.empty()) return;
    x0_ = y0_ = HUGE_VAL;
    double x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const Box2& b : boxes) {
      x0_ = std::min(x0_, b.x0), y0_ = std::min(y0_, b.y0);
      x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
    // The tiny lower bound keeps the cell size above zero when all boxes fall on one point.
    const double side = std::max({x1 - x0_, y1 - y0_, 1e-300});
    n_ = static_cast<int>(std::clamp(std::sqrt(static_cast<double>(boxes.size())) * 2, 1.0, 1024.0));
    cell_ = side / n_ * (1 + 1e-9);
    cells_.assign(static_cast<size_t>(n_) * static_cast<size_t>(n_), {});
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box2& b = boxes[i];
      for (int r = Index(b.y0 - y0_); r <= Index(b.y1 - y0_); ++r)
        for (int c = Index(b.x0 - x0_); c <= Index(b.x1 - x0_); ++c)
          cells_[static_cast<size_t>(r) * static_cast<size_t>(n_) + static_cast<size_t>(c)].push_back(static_cast<uint32_t>(i));
    }
  }
  // Indices of the boxes that may hold (x, y) grown by `d`.
  template <class F>
  void Near(double x, double y, double d, F&& each) const {
    // A box spanning several visited cells is reported once for each, so `each` must tolerate
    // repeats. It cannot stop the search either, which is why the callbacks return at once after a
    // hit.
    if (cells_.empty()) return;
    for (int r = Index(y - d - y0_); r <= Index(y + d - y0_); ++r)
      for (int c = Index(x - d - x0_); c <= Index(x + d - x0_); ++c)
        for (const uint32_t i : cells_[static_cast<size_t>(r) * static_cast<size_t>(n_) + static_cast<size_t>(c)]) {
          const Box2& b = (*boxes_)[i];
          if (x >= b.x0 - d && x <= b.x1 + d && y >= b.y0 - d && y <= b.y1 + d) each(i);
        }
  }

 private:
  // Places outside the grid go to its border cells; the exact box test in Near then sorts them
  // out.
  int Index(double v) const { return std::clamp(static_cast<int>(std::floor(v / cell_)), 0, n_ - 1); }
  const std::vector<Box2>* boxes_ = nullptr;
  double x0_ = 0, y0_ = 0, cell_ = 1;
  int n_ = 0;
  std::vector<std::vector<uint32_t>> cells_;
};

struct Checker {
  const DrawingView& view;
  std::vector<std::array<V, 3>> triangles;
  std::vector<Box2> triangleBoxes;
  BoxGrid triangleGrid;
  double eps = 0;  // how far in front of a point a face must be to hide it

  // U and W are a point's picture coordinates, in model units.
  double U(const V& p) const { return dot(p, view.frame.right); }
  double W(const V& p) const { return dot(p, view.frame.up); }

  // Whether any face lies in front of p along the ray towards the eye.
  bool Hidden(const V& p) const {
    const V dir = view.frame.forward * -1;
    bool hit = false;
    // Moving along the ray does not change U and W in a parallel view, so only triangles whose
    // picture box holds p can be hit.
    triangleGrid.Near(U(p), W(p), 0, [&](uint32_t i) {
      if (hit) return;
      const auto& t = triangles[i];
      const V e1 = t[1] - t[0], e2 = t[2] - t[0];
      const V h = cross(dir, e2);
      const double a = dot(e1, h);
      // The triangle is seen edge on; it hides nothing, and the division below would fail.
      if (std::fabs(a) < 1e-300) return;
      const double f = 1 / a;
      const V s = p - t[0];
      const double u = f * dot(s, h);
      if (u < 0 || u > 1) return;
      const V q = cross(s, e1);
      const double v = f * dot(dir, q);
      if (v < 0 || u + v > 1) return;
      // The distance must exceed eps because p often lies on a face itself: that face is hit at
      // about 0 and must not hide its own edges.
      if (f * dot(e2, q) > eps) hit = true;
    });
    return hit;
  }
};

}  // namespace

ExactnessFigures CheckDrawingExactness(const T3DEntData& model, const DrawingView& view, double scale,
                                       std::span<const DrawnSegment> drawn) {
  Checker ck{view, {}, {}, {}, 0};
  std::vector<std::array<V, 2>> lines, edges;
  ForEachItem(model, Overload{
                         [&](size_t, const T3DLine& l) { lines.push_back({l.p1, l.p2}); },
                         [&](size_t, const T3DFace3& f) {
                           ck.triangles.push_back({f.p1, f.p2, f.p3});
                           edges.insert(edges.end(), {{f.p1, f.p2}, {f.p2, f.p3}, {f.p3, f.p1}});
                         },
                         [&](size_t, const T3DFace4& f) {
                           ck.triangles.push_back({f.p1, f.p2, f.p3});
                           ck.triangles.push_back({f.p1, f.p3, f.p4});
                           // The diagonal p1-p3 splits the face for the ray test but is no edge of
                           // it, so it is left out here.
                           edges.insert(edges.end(), {{f.p1, f.p2}, {f.p2, f.p3}, {f.p3, f.p4}, {f.p4, f.p1}});
                         },
                     });
  // The picture's extent sets the margins.
  double u0 = HUGE_VAL, u1 = -HUGE_VAL, w0 = HUGE_VAL, w1 = -HUGE_VAL;
  for (const auto& set : {&lines, &edges})
    for (const auto& s : *set)
      for (const V& p : s) {
        u0 = std::min(u0, ck.U(p)), u1 = std::max(u1, ck.U(p));
        w0 = std::min(w0, ck.W(p)), w1 = std::max(w1, ck.W(p));
      }
  const double extent = std::max(u1 - u0, w1 - w0);
  // An extent of 1000 gives eps 0.002, match 0.01 and margin 2.
  ck.eps = 2e-6 * std::max(extent, 1e-9);
  const double match = 1e-5 * extent;  // a point lies on a segment's picture
  const double margin = 2e-3 * extent;  // away from silhouettes
  // Box i must belong to triangle i, since the grid hands back indices that Hidden uses on
  // `triangles`.
  for (const auto& t : ck.triangles)
    ck.triangleBoxes.push_back({std::min({ck.U(t[0]), ck.U(t[1]), ck.U(t[2])}), std::min({ck.W(t[0]), ck.W(t[1]), ck.W(t[2])}),
                                std::max({ck.U(t[0]), ck.U(t[1]), ck.U(t[2])}), std::max({ck.W(t[0]), ck.W(t[1]), ck.W(t[2])})});
  ck.triangleGrid.Build(ck.triangleBoxes);

  // Every model segment (lines and face edges) in the picture.
  std::vector<std::array<V, 2>> all = lines;
  all.insert(all.end(), edges.begin(), edges.end());
  std::vector<Box2> allBoxes;
  for (const auto& s : all)
    allBoxes.push_back({std::min(ck.U(s[0]), ck.U(s[1])), std::min(ck.W(s[0]), ck.W(s[1])),
                        std::max(ck.U(s[0]), ck.U(s[1])), std::max(ck.W(s[0]), ck.W(s[1]))});
  BoxGrid allGrid;
  allGrid.Build(allBoxes);
  const double step = extent / 4000;
  // A segment a hundredth of the extent long gets 40 points; shorter ones get at least 3, longer
  // ones at most 64.
  const auto samples = [&](double length) { return std::clamp(static_cast<int>(length / step), 3, 64); };

  ExactnessFigures fig;
  // Points of the drawing: on a model segment whose point there no face hides.
  for (const DrawnSegment& d : drawn) {
    // Dividing by the scale brings the drawing back to the units of U and W.
    const double ax = d.x1 / scale, ay = d.y1 / scale, bx = d.x2 / scale, by = d.y2 / scale;
    const int n = samples(std::hypot(bx - ax, by - ay));
    for (int i = 0; i < n; ++i) {
      // Samples sit in the middle of n equal parts, at 0.125, 0.375, 0.625 and 0.875 for n = 4, so
      // the ends, where segments meet, are never tested.
      const double t = (i + 0.5) / n;
      const double x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
      bool ok = false;
      allGrid.Near(x, y, match, [&](uint32_t k) {
        if (ok) return;
        const auto& s = all[k];
        const double sx = ck.U(s[0]), sy = ck.W(s[0]);
        const double dx = ck.U(s[1]) - sx, dy = ck.W(s[1]) - sy;
        const double len2 = dx * dx + dy * dy;
        // A model segment seen end on has no direction in the picture to project onto.
        if (!(len2 > 0)) return;
        const double u = std::clamp(((x - sx) * dx + (y - sy) * dy) / len2, 0.0, 1.0);
        if (std::hypot(sx + dx * u - x, sy + dy * u - y) > match) return;
        // Parallel projection keeps ratios along a line, so u found in the picture also gives the
        // point in space. When that point is hidden the search goes on, because another segment at
        // a different depth may share the same picture.
        if (!ck.Hidden(s[0] + (s[1] - s[0]) * u)) ok = true;
      });
      ++fig.drawn;
      fig.drawnVisible += ok;
    }
  }
  // Points of the model's lines that are clearly visible: drawn?
  std::vector<Box2> drawnBoxes;
  for (const DrawnSegment& d : drawn)
    drawnBoxes.push_back({std::min(d.x1, d.x2) / scale, std::min(d.y1, d.y2) / scale,
                          std::max(d.x1, d.x2) / scale, std::max(d.y1, d.y2) / scale});
  BoxGrid drawnGrid;
  drawnGrid.Build(drawnBoxes);
  const V right = view.frame.right * margin, up = view.frame.up * margin;
  // Only the model's lines are required to be drawn; face edges count as a match above but are not
  // asked for here.
  for (const auto& s : lines) {
    const double length = std::hypot(ck.U(s[1]) - ck.U(s[0]), ck.W(s[1]) - ck.W(s[0]));
    if (length < margin) continue;  // seen end on
    const int n = samples(length);
    for (int i = 0; i < n; ++i) {
      const V p = s[0] + (s[1] - s[0]) * ((i + 0.5) / n);
      // The point and its four neighbours a margin away must all be unhidden. Otherwise it is left
      // out of both counts, as a slight deviation near a silhouette could change the verdict.
      if (ck.Hidden(p) || ck.Hidden(p + right) || ck.Hidden(p - right) || ck.Hidden(p + up) ||
          ck.Hidden(p - up))
        continue;
      ++fig.visible;
      const double x = ck.U(p), y = ck.W(p);
      bool found = false;
      drawnGrid.Near(x, y, match, [&](uint32_t k) {
        if (found) return;
        const DrawnSegment& d = drawn[k];
        const double sx = d.x1 / scale, sy = d.y1 / scale;
        const double dx = d.x2 / scale - sx, dy = d.y2 / scale - sy;
        const double len2 = dx * dx + dy * dy;
        // A drawn segment without length is treated as a point, not skipped.
        const double u = len2 > 0 ? std::clamp(((x - sx) * dx + (y - sy) * dy) / len2, 0.0, 1.0) : 0;
        if (std::hypot(sx + dx * u - x, sy + dy * u - y) <= match) found = true;
      });
      fig.visibleDrawn += found;
    }
  }
  return fig;
}

}  // namespace vilk::test
