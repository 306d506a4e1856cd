#include "drawing/HiddenLines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vilk {

namespace {

// f(P) = n.P + c.
struct Linear {
  T3DPoint n;
  double c = 0;
  double At(const T3DPoint& p) const { return Dot(n, p) + c; }
  Linear Minus() const { return {{-n.x, -n.y, -n.z}, -c}; }
  Linear Plus(double d) const { return {n, c + d}; }
};

// No overflow guard: coordinates here are far below it.
double Length2(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

T3DPoint Scaled(const T3DPoint& v, double s) { return {v.x * s, v.y * s, v.z * s}; }
double Length(const T3DPoint& v) { return std::sqrt(Dot(v, v)); }

// Narrows [lo, hi] to where fa + t (fb - fa) >= 0; false when nothing is left.
bool Keep(double fa, double fb, double& lo, double& hi) {
  if (fa >= 0 && fb >= 0) return lo < hi;
  if (fa < 0 && fb < 0) return false;
  const double t = fa / (fa - fb);
  if (fa < 0)
    lo = std::max(lo, t);
  else
    hi = std::min(hi, t);
  return lo < hi;
}

bool Keep(const Linear& f, const T3DPoint& a, const T3DPoint& b, double& lo, double& hi) {
  return Keep(f.At(a), f.At(b), lo, hi);
}

// A triangle's picture box and nearest depth; its tests are made from its
// corners when a segment meets it (cheaper than holding them).
struct Box {
  double nearest = 0;
  double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The four tests of a triangle.
struct Tests {
  Linear front;      // distance from the plane, positive on the eye's side
  Linear inside[3];  // distance from each edge's side, positive inside
};

// What a view makes of points: image coordinates and depth as linear tests.
struct Projection {
  const DrawingView& view;
  Linear depth;
  explicit Projection(const DrawingView& v)
      : view(v),
        depth{v.frame.forward, v.perspective ? -Dot(v.frame.forward, v.eye) : 0} {}
  // Positive where the image coordinate along `axis` (right or up) exceeds w.
  Linear Beyond(const T3DPoint& axis, double w) const {
    if (!view.perspective) return {axis, -w};
    const T3DPoint n = Sub(Scaled(axis, view.focal), Scaled(view.frame.forward, w));
    return {n, -Dot(n, view.eye)};
  }
  // The plane through an edge seen from the eye (parallel: along forward).
  T3DPoint EdgeNormal(const T3DPoint& a, const T3DPoint& b) const {
    if (!view.perspective) return Cross(Sub(b, a), view.frame.forward);
    return Cross(Sub(a, view.eye), Sub(b, view.eye));
  }
  double EdgeOffset(const T3DPoint& n, const T3DPoint& a) const {
    return -Dot(n, view.perspective ? view.eye : a);
  }
};

// The box of a triangle's picture, unless it is seen edge on (its
// picture no wider than the tolerance: then it hides nothing).
bool MakeBox(const Projection& pr, const Triangle3& t, double tol, Box& box) {
  const DrawingView& view = pr.view;
  T2DPoint im[3];
  for (size_t i = 0; i < 3; ++i) im[i] = view.Image(t[i]);
  const double area2 = std::fabs((im[1].x - im[0].x) * (im[2].y - im[0].y) -
                                 (im[1].y - im[0].y) * (im[2].x - im[0].x));
  double longest = 0;
  for (size_t i = 0; i < 3; ++i)
    longest = std::max(longest, Length2(im[(i + 1) % 3].x - im[i].x, im[(i + 1) % 3].y - im[i].y));
  if (!(area2 > tol * longest)) return false;
  box.nearest = std::min({pr.depth.At(t[0]), pr.depth.At(t[1]), pr.depth.At(t[2])});
  box.u0 = std::min({im[0].x, im[1].x, im[2].x});
  box.u1 = std::max({im[0].x, im[1].x, im[2].x});
  box.v0 = std::min({im[0].y, im[1].y, im[2].y});
  box.v1 = std::max({im[0].y, im[1].y, im[2].y});
  return true;
}

// False for a triangle without area or facing nowhere.
bool MakeTests(const Projection& pr, const Triangle3& t, Tests& out) {
  const DrawingView& view = pr.view;
  T3DPoint n = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
  const double len = Length(n);
  if (!(len > 0)) return false;
  n = Scaled(n, 1 / len);
  const double towards = view.perspective ? Dot(n, Sub(view.eye, t[0])) : -Dot(n, view.frame.forward);
  if (towards == 0) return false;
  if (towards < 0) n = Scaled(n, -1);
  out.front = {n, -Dot(n, t[0])};
  for (size_t i = 0; i < 3; ++i) {
    const T3DPoint& a = t[i];
    const T3DPoint& b = t[(i + 1) % 3];
    T3DPoint m = pr.EdgeNormal(a, b);
    const double ml = Length(m);
    if (!(ml > 0)) return false;
    m = Scaled(m, 1 / ml);
    Linear f{m, pr.EdgeOffset(m, a)};
    if (f.At(t[(i + 2) % 3]) < 0) f = f.Minus();
    out.inside[i] = f;
  }
  return true;
}

// Cuts the triangles to their parts in front of the near plane (a
// triangle cut to a quadrilateral adds a second triangle at the end).
void ClipToNear(const Projection& pr, std::vector<Triangle3>& triangles, double near) {
  const size_t n0 = triangles.size();
  for (size_t k = 0; k < n0; ++k) {
    const Triangle3 t = triangles[k];
    T3DPoint poly[4];
    int n = 0;
    for (size_t i = 0; i < 3; ++i) {
      const T3DPoint& a = t[i];
      const T3DPoint& b = t[(i + 1) % 3];
      const double da = pr.depth.At(a) - near, db = pr.depth.At(b) - near;
      if (da >= 0) poly[n++] = a;
      if ((da >= 0) != (db >= 0)) poly[n++] = Lerp(a, b, da / (da - db));
    }
    // Wholly behind: left as a triangle of no area, which hides nothing.
    triangles[k] = n >= 3 ? Triangle3{poly[0], poly[1], poly[2]} : Triangle3{t[0], t[0], t[0]};
    if (n == 4) triangles.push_back({poly[0], poly[2], poly[3]});
  }
}

// The triangles binned by their pictures' boxes, each cell nearest first.
struct Grid {
  double u0 = 0, v0 = 0, cw = 1, ch = 1;
  int64_t nu = 0, nv = 0;
  std::vector<uint32_t> start;  // nu * nv + 1 offsets into items
  std::vector<uint32_t> items;

  int64_t Column(double u) const { return Cell((u - u0) / cw, nu); }
  int64_t Row(double v) const { return Cell((v - v0) / ch, nv); }
  // Clamped before it becomes an integer: a point far off the grid (or not
  // a number) lands in an end cell.
  static int64_t Cell(double at, int64_t n) {
    const double c = std::floor(at);
    if (!(c >= 0)) return 0;
    if (c >= static_cast<double>(n - 1)) return n - 1;
    return static_cast<int64_t>(c);
  }
};

double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Cells about the size of a typical triangle's picture, each axis on its
// own (elevations of long rows are wide and low), at most about two per
// triangle.
Grid BuildGrid(const std::vector<Box>& boxes, std::vector<uint32_t> order) {
  Grid g;
  if (order.empty()) return g;
  std::sort(order.begin(), order.end(),
            [&boxes](uint32_t a, uint32_t b) { return boxes[a].nearest < boxes[b].nearest; });
  double u0 = HUGE_VAL, v0 = HUGE_VAL, u1 = -HUGE_VAL, v1 = -HUGE_VAL;
  std::vector<double> widths, heights;
  widths.reserve(order.size());
  heights.reserve(order.size());
  for (const uint32_t k : order) {
    const Box& h = boxes[k];
    u0 = std::min(u0, h.u0);
    v0 = std::min(v0, h.v0);
    u1 = std::max(u1, h.u1);
    v1 = std::max(v1, h.v1);
    widths.push_back(h.u1 - h.u0);
    heights.push_back(h.v1 - h.v0);
  }
  const double w = std::max(u1 - u0, 1e-300), hgt = std::max(v1 - v0, 1e-300);
  double cw = Median(widths), ch = Median(heights);
  if (!(cw > 0)) cw = w;
  if (!(ch > 0)) ch = hgt;
  cw = std::min(cw, w);
  ch = std::min(ch, hgt);
  const double most = 2.0 * static_cast<double>(order.size()) + 64;
  const double cells = std::ceil(w / cw) * std::ceil(hgt / ch);
  if (cells > most) {
    const double grow = std::sqrt(cells / most);
    cw *= grow;
    ch *= grow;
  }
  g.u0 = u0;
  g.v0 = v0;
  g.cw = cw;
  g.ch = ch;
  g.nu = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(w / cw)));
  g.nv = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(hgt / ch)));
  const auto cells_of = [&](const Box& h, auto&& each) {
    const int64_t c0 = g.Column(h.u0), c1 = g.Column(h.u1);
    const int64_t r0 = g.Row(h.v0), r1 = g.Row(h.v1);
    for (int64_t r = r0; r <= r1; ++r)
      for (int64_t c = c0; c <= c1; ++c) each(static_cast<size_t>(r * g.nu + c));
  };
  g.start.assign(static_cast<size_t>(g.nu * g.nv) + 1, 0);
  for (const uint32_t k : order) cells_of(boxes[k], [&](size_t cell) { ++g.start[cell + 1]; });
  for (size_t i = 1; i < g.start.size(); ++i) g.start[i] += g.start[i - 1];
  g.items.resize(g.start.back());
  std::vector<uint32_t> fill(g.start.begin(), g.start.end() - 1);
  for (const uint32_t k : order) cells_of(boxes[k], [&](size_t cell) { g.items[fill[cell]++] = k; });
  return g;
}

using Intervals = std::vector<std::pair<double, double>>;

void Subtract(Intervals& v, double lo, double hi) {
  Intervals out;
  for (const auto& [a, b] : v) {
    if (b <= lo || a >= hi) {
      out.emplace_back(a, b);
      continue;
    }
    if (a < lo) out.emplace_back(a, lo);
    if (b > hi) out.emplace_back(hi, b);
  }
  v.swap(out);
}

bool Overlaps(const Intervals& v, double lo, double hi) {
  for (const auto& [a, b] : v)
    if (a < hi && b > lo) return true;
  return false;
}

}  // namespace

std::vector<VisiblePart> VisibleParts(std::span<const Segment3> segments,
                                      std::vector<Triangle3> triangles, const DrawingView& view,
                                      double tol) {
  const Projection pr(view);
  const double near = tol * 10;
  if (view.perspective) ClipToNear(pr, triangles, near);
  std::vector<Box> boxes(triangles.size());
  std::vector<uint32_t> order;
  for (uint32_t k = 0; k < triangles.size(); ++k)
    if (MakeBox(pr, triangles[k], tol, boxes[k])) order.push_back(k);
  const bool any = !order.empty();
  const Grid grid = BuildGrid(boxes, std::move(order));
  std::vector<uint32_t> seen(triangles.size(), UINT32_MAX);
  // The tests of the triangles met lately: neighbouring segments meet the
  // same triangles, and making the tests costs more than using them.
  constexpr size_t kCached = 1 << 14;
  struct Cached {
    uint32_t triangle = UINT32_MAX;
    bool usable = false;
    Tests tests;
  };
  std::vector<Cached> cache(kCached);
  const auto tests_of = [&](uint32_t index) -> const Cached& {
    Cached& c = cache[index & (kCached - 1)];
    if (c.triangle != index) {
      c.triangle = index;
      c.usable = MakeTests(pr, triangles[index], c.tests);
    }
    return c;
  };

  std::vector<VisiblePart> parts;
  Intervals visible;
  for (uint32_t si = 0; si < segments.size(); ++si) {
    const T3DPoint& a = segments[si].a;
    const T3DPoint& b = segments[si].b;
    double ta = 0, tb = 1;
    if (view.perspective && !Keep(pr.depth.Plus(-near), a, b, ta, tb)) continue;
    const T2DPoint ia = view.Image(Lerp(a, b, ta)), ib = view.Image(Lerp(a, b, tb));
    if (!(Length2(ib.x - ia.x, ib.y - ia.y) >= tol)) continue;
    visible.assign(1, {ta, tb});
    const double su0 = std::min(ia.x, ib.x), su1 = std::max(ia.x, ib.x);
    const double sv0 = std::min(ia.y, ib.y), sv1 = std::max(ia.y, ib.y);
    const bool in_grid = any && su1 >= grid.u0 - tol && sv1 >= grid.v0 - tol &&
                         su0 <= grid.u0 + static_cast<double>(grid.nu) * grid.cw + tol &&
                         sv0 <= grid.v0 + static_cast<double>(grid.nv) * grid.ch + tol;
    // Tests one triangle; false once the part [lo, hi] is all hidden.
    const auto hide = [&](uint32_t index, double lo, double hi) {
      const Box& h = boxes[index];
      if (h.u0 > su1 + tol || h.u1 < su0 - tol || h.v0 > sv1 + tol || h.v1 < sv0 - tol) return true;
      const Cached& c = tests_of(index);
      if (!c.usable) return true;
      const Tests& t = c.tests;
      double h0 = ta, h1 = tb;
      if (!Keep(t.front.Minus().Plus(-tol), a, b, h0, h1)) return true;
      for (const Linear& f : t.inside)
        if (!Keep(f.Plus(tol), a, b, h0, h1)) return true;
      Subtract(visible, h0, h1);
      return Overlaps(visible, lo, hi);
    };
    const int64_t c0 = in_grid ? grid.Column(su0 - tol) : 0, c1 = in_grid ? grid.Column(su1 + tol) : -1;
    for (int64_t c = c0; c <= c1 && !visible.empty(); ++c) {
      // The segment's part within this column, and then each row (cells a
      // little wider, so no part falls between two).
      double lo = ta, hi = tb;
      const double cu0 = grid.u0 + static_cast<double>(c) * grid.cw - tol;
      if (!Keep(pr.Beyond(view.frame.right, cu0), a, b, lo, hi) ||
          !Keep(pr.Beyond(view.frame.right, cu0 + grid.cw + 2 * tol).Minus(), a, b, lo, hi))
        continue;
      const T2DPoint fa = view.Image(Lerp(a, b, lo)), fb = view.Image(Lerp(a, b, hi));
      const int64_t r0 = grid.Row(std::min(fa.y, fb.y) - tol), r1 = grid.Row(std::max(fa.y, fb.y) + tol);
      for (int64_t r = r0; r <= r1; ++r) {
        double from = lo, to = hi;
        const double cv0 = grid.v0 + static_cast<double>(r) * grid.ch - tol;
        if (!Keep(pr.Beyond(view.frame.up, cv0), a, b, from, to) ||
            !Keep(pr.Beyond(view.frame.up, cv0 + grid.ch + 2 * tol).Minus(), a, b, from, to) ||
            !Overlaps(visible, from, to))
          continue;
        const size_t cell = static_cast<size_t>(r * grid.nu + c);
        const double deepest = std::max(pr.depth.At(Lerp(a, b, from)), pr.depth.At(Lerp(a, b, to)));
        for (uint32_t k = grid.start[cell]; k < grid.start[cell + 1]; ++k) {
          const uint32_t index = grid.items[k];
          if (boxes[index].nearest > deepest + tol) break;
          if (seen[index] == si) continue;
          seen[index] = si;
          if (!hide(index, from, to)) break;
        }
      }
    }
    const double len = Length(Sub(b, a));
    for (const auto& [t0, t1] : visible)
      if ((t1 - t0) * len >= 4 * tol) parts.push_back({si, t0, t1});
  }
  return parts;
}

}  // namespace vilk
