#include "drawing/DrawingInput.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "drawing/Collinear.h"
#include "drawing/DrawingView.h"
#include "model/ModelWalk.h"

namespace vilk {

namespace {

// A face of the model with its corners (3 or 4), for its edges.
struct Face {
  std::array<T3DPoint, 4> p;
  int n = 3;
  uint32_t rgb = 0;
  uint8_t layer = 0;
  T3DPoint normal;  // unit (Newell's, so a warped quadrilateral has one too)
  T3DPoint centre;
};

double Length(const T3DPoint& v) { return std::sqrt(Dot(v, v)); }

T3DPoint Scaled(const T3DPoint& v, double s) { return {v.x * s, v.y * s, v.z * s}; }

bool MakeFace(Face& f, double tol) {
  T3DPoint nrm{};
  T3DPoint c{};
  for (int i = 0; i < f.n; ++i) {
    const T3DPoint& a = f.p[static_cast<size_t>(i)];
    const T3DPoint& b = f.p[static_cast<size_t>((i + 1) % f.n)];
    nrm.x += (a.y - b.y) * (a.z + b.z);
    nrm.y += (a.z - b.z) * (a.x + b.x);
    nrm.z += (a.x - b.x) * (a.y + b.y);
    c = {c.x + a.x, c.y + a.y, c.z + a.z};
  }
  const double len = Length(nrm);
  // Twice the area: a face thinner than the tolerance shows no shape.
  if (!(len > tol * tol)) return false;
  f.normal = Scaled(nrm, 1 / len);
  f.centre = Scaled(c, 1.0 / f.n);
  return true;
}

// Corners welded by position, cells of the tolerance: equal corners share
// an id (corners a rounding apart across a cell border stay apart, which
// only draws an edge between two faces of one plane).
struct Weld {
  std::vector<std::tuple<int64_t, int64_t, int64_t, uint32_t>> keys;
  std::vector<uint32_t> id;
};

int64_t Cell(double v, double q) { return static_cast<int64_t>(std::llround(v / q)); }

void AddTriangles(DrawingInput& in, const Face& f) {
  in.triangles.push_back({f.p[0], f.p[1], f.p[2]});
  if (f.n == 4) in.triangles.push_back({f.p[0], f.p[2], f.p[3]});
}

// Whether the faces around one edge (a to b) are one plane across it.
bool FlatAcross(const std::vector<const Face*>& faces, const T3DPoint& a, const T3DPoint& b) {
  if (faces.size() < 2) return false;
  static const double kCosOneDegree = std::cos(3.14159265358979323846 / 180);
  const T3DPoint& n0 = faces[0]->normal;
  T3DPoint e = Sub(b, a);
  e = Scaled(e, 1 / Length(e));
  const T3DPoint side = Cross(n0, e);
  bool left = false, right = false;
  for (const Face* f : faces) {
    if (std::fabs(Dot(f->normal, n0)) < kCosOneDegree) return false;
    const double s = Dot(Sub(f->centre, a), side);
    (s > 0 ? left : right) = true;
  }
  return left && right;
}

}  // namespace

uint32_t PackedColour(int32_t r, int32_t g, int32_t b) {
  const auto c = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(r) | c(g) << 8 | c(b) << 16;
}

DrawingInput CollectDrawingInput(const T3DEntData& model, const TLayerSet& hidden) {
  DrawingInput in;
  std::vector<Face> faces;
  T3DPoint lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  const auto grow = [&](const T3DPoint& p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  };
  const auto layer_of = [&](size_t pos) -> uint8_t {
    return pos < model.enLay.size() ? model.enLay[pos] : uint8_t{0};
  };
  ForEachItem(model, Overload{
                         [&](size_t pos, const T3DLine& l) {
                           const uint8_t k = layer_of(pos);
                           if (hidden[k]) return;
                           in.segments.push_back({l.p1, l.p2, PackedColour(l.r, l.g, l.b), k});
                           grow(l.p1);
                           grow(l.p2);
                         },
                         [&](size_t pos, const T3DFace3& f) {
                           const uint8_t k = layer_of(pos);
                           if (hidden[k]) return;
                           faces.push_back({{f.p1, f.p2, f.p3, {}}, 3, PackedColour(f.r, f.g, f.b), k, {}, {}});
                           for (const T3DPoint& p : {f.p1, f.p2, f.p3}) grow(p);
                         },
                         [&](size_t pos, const T3DFace4& f) {
                           const uint8_t k = layer_of(pos);
                           if (hidden[k]) return;
                           faces.push_back({{f.p1, f.p2, f.p3, f.p4}, 4, PackedColour(f.r, f.g, f.b), k, {}, {}});
                           for (const T3DPoint& p : {f.p1, f.p2, f.p3, f.p4}) grow(p);
                         },
                     });
  if (!(lo.x <= hi.x)) return in;
  const double size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  const double tol = size > 0 ? size * 1e-6 : 1e-9;
  in.tolerance = tol;

  // Lines shorter than the tolerance draw nothing.
  std::erase_if(in.segments, [tol](const Segment3& s) { return !(Length(Sub(s.b, s.a)) >= tol); });
  const size_t lines = in.segments.size();

  std::erase_if(faces, [tol](Face& f) { return !MakeFace(f, tol); });
  in.triangles.reserve(faces.size() * 2);
  for (const Face& f : faces) AddTriangles(in, f);

  // Weld the corners, then list each edge by its two corner ids.
  Weld w;
  for (uint32_t fi = 0; fi < faces.size(); ++fi)
    for (int i = 0; i < faces[fi].n; ++i) {
      const T3DPoint& p = faces[fi].p[static_cast<size_t>(i)];
      w.keys.emplace_back(Cell(p.x, tol), Cell(p.y, tol), Cell(p.z, tol), fi * 4 + static_cast<uint32_t>(i));
    }
  std::sort(w.keys.begin(), w.keys.end());
  w.id.assign(faces.size() * 4, 0);
  uint32_t next = 0;
  for (size_t i = 0; i < w.keys.size(); ++i) {
    if (i > 0 && (std::get<0>(w.keys[i]) != std::get<0>(w.keys[i - 1]) ||
                  std::get<1>(w.keys[i]) != std::get<1>(w.keys[i - 1]) ||
                  std::get<2>(w.keys[i]) != std::get<2>(w.keys[i - 1])))
      ++next;
    w.id[std::get<3>(w.keys[i])] = next;
  }
  w.keys = {};
  struct Edge {
    uint32_t lo, hi, face;
    int corner;
  };
  std::vector<Edge> edges;
  edges.reserve(faces.size() * 4);
  for (uint32_t fi = 0; fi < faces.size(); ++fi) {
    const int n = faces[fi].n;
    for (int i = 0; i < n; ++i) {
      const uint32_t a = w.id[fi * 4 + static_cast<uint32_t>(i)];
      const uint32_t b = w.id[fi * 4 + static_cast<uint32_t>((i + 1) % n)];
      if (a != b) edges.push_back({std::min(a, b), std::max(a, b), fi, i});
    }
  }
  w.id = {};
  std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
    return std::tie(x.lo, x.hi, x.face) < std::tie(y.lo, y.hi, y.face);
  });
  std::vector<const Face*> around;
  for (size_t i = 0; i < edges.size();) {
    size_t j = i;
    around.clear();
    while (j < edges.size() && edges[j].lo == edges[i].lo && edges[j].hi == edges[i].hi)
      around.push_back(&faces[edges[j++].face]);
    const Face& f = faces[edges[i].face];
    const int c = edges[i].corner;
    const T3DPoint& a = f.p[static_cast<size_t>(c)];
    const T3DPoint& b = f.p[static_cast<size_t>((c + 1) % f.n)];
    if (!FlatAcross(around, a, b)) in.segments.push_back({a, b, f.rgb, f.layer});
    i = j;
  }
  RemoveCoveredEdges(in.segments, lines, tol);
  return in;
}

}  // namespace vilk
