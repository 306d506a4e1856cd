#include "drawing/DrawingInput.h"

#include <algorithm>
#include <cmath>

#include "drawing/Collinear.h"
#include "drawing/DrawingView.h"
#include "drawing/PointKey.h"
#include "model/ModelWalk.h"

namespace vilk {

namespace {

double Length(const T3DPoint& v) { return std::sqrt(Dot(v, v)); }
T3DPoint Scaled(const T3DPoint& v, double s) { return {v.x * s, v.y * s, v.z * s}; }

// A face's corners as the model holds them.
struct Corners {
  std::array<T3DPoint, 4> p;
  int n = 0;
  uint32_t rgb = 0;
};

Corners CornersAt(const T3DEntData& model, const HeldCounts& held, int32_t pos) {
  Corners c;
  VisitEntry(model, held, static_cast<size_t>(pos),
             Overload{[](size_t, const T3DLine&) {},
                      [&c](size_t, const T3DFace3& f) {
                        c = {{f.p1, f.p2, f.p3, {}}, 3, PackedColour(f.r, f.g, f.b)};
                      },
                      [&c](size_t, const T3DFace4& f) {
                        c = {{f.p1, f.p2, f.p3, f.p4}, 4, PackedColour(f.r, f.g, f.b)};
                      }});
  return c;
}

// Newell's normal (so a warped quadrilateral has one too), not unit: its
// length is twice the area.
T3DPoint AreaNormal(const Corners& c) {
  T3DPoint n{};
  for (int i = 0; i < c.n; ++i) {
    const T3DPoint& a = c.p[static_cast<size_t>(i)];
    const T3DPoint& b = c.p[static_cast<size_t>((i + 1) % c.n)];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

T3DPoint Centre(const Corners& c) {
  T3DPoint s{};
  for (int i = 0; i < c.n; ++i) s = {s.x + c.p[static_cast<size_t>(i)].x, s.y + c.p[static_cast<size_t>(i)].y, s.z + c.p[static_cast<size_t>(i)].z};
  return Scaled(s, 1.0 / c.n);
}

// Whether the faces around one edge (a to b) are one plane across it:
// normals within 1 degree (either way round) and faces on both sides.
bool FlatAcross(const std::vector<Corners>& faces, const T3DPoint& a, const T3DPoint& b) {
  if (faces.size() < 2) return false;
  static const double kCosOneDegree = std::cos(3.14159265358979323846 / 180);
  T3DPoint n0 = AreaNormal(faces[0]);
  n0 = Scaled(n0, 1 / Length(n0));
  T3DPoint e = Sub(b, a);
  e = Scaled(e, 1 / Length(e));
  const T3DPoint side = Cross(n0, e);
  bool left = false, right = false;
  for (const Corners& f : faces) {
    T3DPoint n = AreaNormal(f);
    n = Scaled(n, 1 / Length(n));
    if (std::fabs(Dot(n, n0)) < kCosOneDegree) return false;
    (Dot(Sub(Centre(f), a), side) > 0 ? left : right) = true;
  }
  return left && right;
}

// A millionth of the model's size: the larger side of its box, but no
// more than that of the box holding the middle 98 % of its corners on
// each axis, nor a thousand times its typical item (the median length of
// a line or a face's first side), each of a sample of up to 2^16 items; so
// one stray item far away does not make every line of the drawing shorter
// than the tolerance.
double Tolerance(const T3DEntData& model, const std::vector<Segment3>& lines,
                 const std::vector<int32_t>& faces, const HeldCounts& held, const T3DPoint& lo,
                 const T3DPoint& hi) {
  constexpr size_t kSample = 1 << 16;
  std::vector<T3DPoint> sample;
  std::vector<double> lengths;
  const size_t n = lines.size() + faces.size();
  const size_t every = std::max<size_t>(1, n / kSample);
  for (size_t i = 0; i < lines.size(); i += every) {
    sample.push_back(lines[i].a);
    lengths.push_back(Length(Sub(lines[i].b, lines[i].a)));
  }
  for (size_t i = (every - lines.size() % every) % every; i < faces.size(); i += every) {
    const Corners c = CornersAt(model, held, faces[i]);
    sample.push_back(c.p[0]);
    lengths.push_back(Length(Sub(c.p[1], c.p[0])));
  }
  double size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  if (sample.size() >= 100) {
    std::vector<double> v(sample.size());
    double middle = 0;
    for (double T3DPoint::*axis : {&T3DPoint::x, &T3DPoint::y, &T3DPoint::z}) {
      for (size_t i = 0; i < sample.size(); ++i) v[i] = sample[i].*axis;
      std::sort(v.begin(), v.end());
      middle = std::max(middle, v[v.size() * 99 / 100] - v[v.size() / 100]);
    }
    if (middle > 0) size = std::min(size, middle);
  }
  if (!lengths.empty()) {
    std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2), lengths.end());
    const double typical = lengths[lengths.size() / 2];
    if (typical > 0) size = std::min(size, 1000 * typical);
  }
  return size > 0 && std::isfinite(size) ? size * 1e-6 : 1e-9;
}

}  // namespace

uint32_t PackedColour(int32_t r, int32_t g, int32_t b) {
  const auto c = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(r) | c(g) << 8 | c(b) << 16;
}

uint64_t CornerKey(const T3DPoint& p, double tolerance) {
  return KeyOf({GridStep(p.x, tolerance), GridStep(p.y, tolerance), GridStep(p.z, tolerance)});
}

uint64_t EndsKey(const T3DPoint& a, const T3DPoint& b, double tolerance) {
  const uint64_t ka = CornerKey(a, tolerance), kb = CornerKey(b, tolerance);
  return KeyOf({std::min(ka, kb), std::max(ka, kb)});
}

DrawingInput CollectDrawingInput(const T3DEntData& model, const TLayerSet& hidden) {
  DrawingInput in;
  const HeldCounts held = CountHeld(model);
  // The faces shown, by draw position, with their layers.
  std::vector<int32_t> faces;
  std::vector<uint8_t> face_layers;
  T3DPoint lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  const auto grow = [&](const T3DPoint& p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  };
  const auto layer_of = [&](size_t pos) -> uint8_t {
    return pos < model.enLay.size() ? model.enLay[pos] : uint8_t{0};
  };
  const auto face = [&](size_t pos, std::initializer_list<T3DPoint> corners) {
    const uint8_t k = layer_of(pos);
    if (hidden[k]) return;
    faces.push_back(static_cast<int32_t>(pos));
    face_layers.push_back(k);
    for (const T3DPoint& p : corners) grow(p);
  };
  ForEachItem(model, Overload{
                         [&](size_t pos, const T3DLine& l) {
                           const uint8_t k = layer_of(pos);
                           if (hidden[k]) return;
                           in.segments.push_back({l.p1, l.p2, PackedColour(l.r, l.g, l.b), k});
                           grow(l.p1);
                           grow(l.p2);
                         },
                         [&](size_t pos, const T3DFace3& f) { face(pos, {f.p1, f.p2, f.p3}); },
                         [&](size_t pos, const T3DFace4& f) { face(pos, {f.p1, f.p2, f.p3, f.p4}); },
                     });
  if (!(lo.x <= hi.x)) return in;
  const double tol = Tolerance(model, in.segments, faces, held, lo, hi);
  in.tolerance = tol;

  // Lines shorter than the tolerance draw nothing.
  std::erase_if(in.segments, [tol](const Segment3& s) { return !(Length(Sub(s.b, s.a)) >= tol); });
  const size_t lines = in.segments.size();

  // Faces thinner than the tolerance neither show a shape nor hide.
  struct Edge {
    uint64_t key;
    uint32_t face;  // index into faces
    uint32_t corner;
  };
  std::vector<Edge> edges;
  edges.reserve(faces.size() * 4);
  in.triangles.reserve(faces.size() * 2);
  size_t kept = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    const Corners c = CornersAt(model, held, faces[i]);
    if (!(Length(AreaNormal(c)) > tol * tol)) continue;
    faces[kept] = faces[i];
    face_layers[kept] = face_layers[i];
    in.triangles.push_back({c.p[0], c.p[1], c.p[2]});
    if (c.n == 4) in.triangles.push_back({c.p[0], c.p[2], c.p[3]});
    uint64_t keys[4];
    for (int k = 0; k < c.n; ++k) keys[k] = CornerKey(c.p[static_cast<size_t>(k)], tol);
    for (int k = 0; k < c.n; ++k) {
      const uint64_t ka = keys[k], kb = keys[(k + 1) % c.n];
      if (ka != kb)
        edges.push_back({KeyOf({std::min(ka, kb), std::max(ka, kb)}), static_cast<uint32_t>(kept),
                         static_cast<uint32_t>(k)});
    }
    ++kept;
  }
  faces.resize(kept);
  SortByKey64(edges, [](const Edge& x) { return x.key; });
  // An edge that is a line end for end is drawn by the line: left out at
  // once, before its faces are looked at.
  std::vector<uint64_t> ends(lines);
  for (size_t i = 0; i < lines; ++i) ends[i] = EndsKey(in.segments[i].a, in.segments[i].b, tol);
  SortByKey64(ends, [](uint64_t k) { return k; });
  std::vector<Corners> around;
  size_t e = 0;
  for (size_t i = 0; i < edges.size();) {
    size_t j = i;
    while (j < edges.size() && edges[j].key == edges[i].key) ++j;
    while (e < ends.size() && ends[e] < edges[i].key) ++e;
    if (e < ends.size() && ends[e] == edges[i].key) {
      i = j;
      continue;
    }
    around.clear();
    for (size_t k = i; k < j; ++k) around.push_back(CornersAt(model, held, faces[edges[k].face]));
    const Corners& f = around[0];
    const uint32_t c = edges[i].corner;
    const T3DPoint& a = f.p[c];
    const T3DPoint& b = f.p[(c + 1) % static_cast<uint32_t>(f.n)];
    if (!FlatAcross(around, a, b)) in.segments.push_back({a, b, f.rgb, face_layers[edges[i].face]});
    i = j;
  }
  ends = {};
  edges = {};
  RemoveCoveredEdges(in.segments, lines, tol);
  return in;
}

}  // namespace vilk
