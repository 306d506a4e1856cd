// Filled elliptic solids: discs, sectors, segments and corner pieces (kind
// 12), walls along the arc (kind 13) and ring bands (kinds 14, 15). Plan
// mode hands them to the store's curved-surface builders; elevation mode
// builds the same shapes here, every corner placed in the drawing plane.
// With surfaces, a plan slab (two heights) gets its sides as well.
#include <cmath>
#include <cstddef>
#include <vector>

#include "convert/Converters.h"
#include "convert/ElevationPlacement.h"
#include "convert/Surfaces.h"
#include "model/ArcPoints.h"
#include "util/Constants.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

constexpr double kDefaultStep = 15;

// The solid's ellipse and arc as received; angles in radians.
struct SolidArc {
  double cx = 0, cy = 0, cr = 0, he = 0, sa = 0, da = 0, ka = 0;
};

// Item k read as an angle step: its integer part (cut toward zero) when that
// lies within 1 to 90 degrees, else the default. No absolute value is taken,
// so a negative step is refused. Compared as a real, so no huge or NaN value
// is ever converted to an integer.
double ReadStep(const CodeList& codes, int32_t k) {
  if (codes.count <= k) return kDefaultStep;
  const double v = codes.Real(k);
  if (v >= 1 && v < 91) return std::trunc(v);
  return kDefaultStep;
}

// Item k scaled and lifted to the base level, or the base level without it.
double HeightAt(const CodeList& codes, int32_t k, const LayerSetup& layer) {
  return codes.count > k ? layer.base + layer.f * codes.Real(k) : layer.base;
}

// Item k scaled as a depth offset, or no offset without it.
double DepthAt(const CodeList& codes, int32_t k, double f) {
  return codes.count > k ? f * codes.Real(k) : 0;
}

bool IsShape(double fl, double code) { return SameReal(fl, code); }

// Flatness of a ring's inner ellipse: st 1 keeps the band equally wide on
// both axes (ri * he2 = cr * he - (cr - ri)); otherwise the outer
// proportions. Where that has no value (ri = 0) every inner point is the
// centre whatever the flatness, and he keeps it finite - as the store's
// band builder does.
double InnerFlatness(int32_t st, double cr, double he, double ri) {
  if (st != 1) return he;
  const double eq = (cr * he - cr) / ri + 1;
  return std::isfinite(eq) ? eq : he;
}

// The arc walked counter-clockwise in the builders' segment count; `arc`
// gets the non-negative sweep.
std::vector<T2DPoint> WalkArc(SolidArc& arc, double step, int32_t& n) {
  PositiveSweep(arc.sa, arc.da);
  n = ArcSegmentCount(arc.da, step);
  std::vector<T2DPoint> p;
  ArcPoints(p, arc.cx, arc.cy, arc.cr, arc.he, arc.ka, arc.sa, arc.da, n);
  return p;
}

std::vector<T3DPoint> PlaceAll(const std::vector<T2DPoint>& p, int32_t mode, double d,
                               double base, const TElevation& ctx) {
  std::vector<T3DPoint> out;
  out.reserve(p.size());
  for (const T2DPoint& q : p) out.push_back(PlaceElevated(mode, q.x, q.y, d, base, ctx));
  return out;
}

// Elevation form of the fan (the store's AddFaceC).
void MapFaceC(T3DEntData& model, int32_t mode, Colour colour, SolidArc arc, double d, double base,
              double fl, double step, const TElevation& ctx) {
  const auto [r, g, b] = colour;
  if (IsShape(fl, 100)) arc.da = kFullTurn;
  int32_t n = 0;
  const std::vector<T2DPoint> p = WalkArc(arc, step, n);
  const std::vector<T3DPoint> q = PlaceAll(p, mode, d, base, ctx);
  const auto un = static_cast<size_t>(n);

  if (IsShape(fl, 100) || IsShape(fl, 0)) {
    const T3DPoint c = PlaceElevated(mode, arc.cx, arc.cy, d, base, ctx);
    for (size_t k = 0; k < un; ++k) model.AddFace3(r, g, b, q[k], q[k + 1], c);
  } else if (IsShape(fl, 5)) {
    const T3DPoint m = PlaceElevated(mode, (p[0].x + p[un].x) / 2, (p[0].y + p[un].y) / 2, d,
                                     base, ctx);
    for (size_t k = 0; k < un; ++k) model.AddFace3(r, g, b, q[k], q[k + 1], m);
  } else {
    double tx = 0, ty = 0;
    EllipseTangentPoint(tx, ty, arc.cx, arc.cy, arc.cr, arc.he, arc.ka, arc.sa, arc.da);
    const T3DPoint t = PlaceElevated(mode, tx, ty, d, base, ctx);
    for (size_t k = 0; k < un; ++k) model.AddFace3(r, g, b, q[k + 1], q[k], t);
  }
}

// Elevation form of the wall along the arc (the store's AddFaceE).
void MapFaceE(T3DEntData& model, int32_t mode, Colour colour, SolidArc arc, double d1, double d2,
              double base, double fl, double step, const TElevation& ctx) {
  const auto [r, g, b] = colour;
  if (IsShape(fl, 100)) arc.da = kFullTurn;
  int32_t n = 0;
  const std::vector<T2DPoint> p = WalkArc(arc, step, n);
  const std::vector<T3DPoint> q1 = PlaceAll(p, mode, d1, base, ctx);
  const auto un = static_cast<size_t>(n);
  if (SameReal(d1, d2)) {
    for (size_t k = 0; k < un; ++k) model.AddLine(r, g, b, q1[k], q1[k + 1]);
    return;
  }
  const std::vector<T3DPoint> q2 = PlaceAll(p, mode, d2, base, ctx);
  for (size_t k = 0; k < un; ++k) model.AddFace4(r, g, b, q1[k], q1[k + 1], q2[k + 1], q2[k]);
}

// Elevation form of the ring band (the store's AddFaceD). Unlike the plan
// builder, a ring without sweep is a full ring here.
void MapFaceD(T3DEntData& model, int32_t mode, int32_t st, Colour colour, SolidArc arc, double d,
              double base, double ri, double step, const TElevation& ctx) {
  const auto [r, g, b] = colour;
  if (SameReal(std::fabs(arc.da), 0) || SameReal(std::fabs(arc.da), kFullTurn)) {
    arc.da = kFullTurn;
  }
  int32_t n = 0;
  const std::vector<T2DPoint> po = WalkArc(arc, step, n);
  std::vector<T2DPoint> pi;
  ArcPoints(pi, arc.cx, arc.cy, ri, InnerFlatness(st, arc.cr, arc.he, ri), arc.ka, arc.sa,
            arc.da, n);
  const std::vector<T3DPoint> qo = PlaceAll(po, mode, d, base, ctx);
  const std::vector<T3DPoint> qi = PlaceAll(pi, mode, d, base, ctx);
  for (size_t k = 0; k < static_cast<size_t>(n); ++k)
    model.AddFace4(r, g, b, qo[k], qo[k + 1], qi[k + 1], qi[k]);
}

// The plan outline of a fan (the store's AddFaceC) as one closed loop, in
// the store's points: the arc, and the corner its triangles meet at unless
// the fan is the whole ellipse.
std::vector<T2DPoint> FanOutline(SolidArc arc, double fl, double step) {
  if (IsShape(fl, 100)) arc.da = kFullTurn;
  int32_t n = 0;
  std::vector<T2DPoint> p = WalkArc(arc, step, n);
  T2DPoint apex{arc.cx, arc.cy};
  if (IsShape(fl, 100)) {
    p.pop_back();  // the last point closes the ellipse
    return p;
  }
  if (IsShape(fl, 5)) {
    apex = {(p.front().x + p.back().x) / 2, (p.front().y + p.back().y) / 2};
  } else if (!IsShape(fl, 0)) {
    EllipseTangentPoint(apex.x, apex.y, arc.cx, arc.cy, arc.cr, arc.he, arc.ka, arc.sa, arc.da);
  }
  p.insert(p.begin(), apex);
  return p;
}

// The sides of a slab whose plan outline is `loop` (closed), from za to zb.
// turn: how the loop turns around the slab's inside (PlanTurn), so that
// the inner loop of a ring faces toward the centre.
void SlabSides(T3DEntData& model, Colour colour, const std::vector<T2DPoint>& loop, double za,
               double zb, int turn) {
  if (turn == 0) return;  // no plan area: no inside to close
  std::vector<T3DPoint> bottom, top;
  bottom.reserve(loop.size());
  top.reserve(loop.size());
  for (const T2DPoint& q : loop) {
    bottom.push_back({q.x, q.y, za});
    top.push_back({q.x, q.y, zb});
  }
  AddPrismSides(model, colour, bottom, top, (turn > 0) == (zb > za));
}

std::vector<T3DPoint> Flat(const std::vector<T2DPoint>& p) {
  std::vector<T3DPoint> out;
  out.reserve(p.size());
  for (const T2DPoint& q : p) out.push_back({q.x, q.y, 0});
  return out;
}

// The sides of a ring slab (the store's AddFaceD at two heights): a ring
// of whole turn has an outer and an inner wall; a part of one is a single
// loop out along the outer arc and back along the inner.
void RingSides(T3DEntData& model, int32_t st, Colour colour, SolidArc arc, double ri, double step,
               double za, double zb) {
  PositiveSweep(arc.sa, arc.da);
  const int32_t n = ArcSegmentCount(arc.da, step);
  std::vector<T2DPoint> outer, inner;
  ArcPoints(outer, arc.cx, arc.cy, arc.cr, arc.he, arc.ka, arc.sa, arc.da, n);
  ArcPoints(inner, arc.cx, arc.cy, ri, InnerFlatness(st, arc.cr, arc.he, ri), arc.ka, arc.sa,
            arc.da, n);
  if (SameReal(arc.da, kFullTurn)) {
    outer.pop_back();
    inner.pop_back();
    const int turn = PlanTurn(Flat(outer));
    SlabSides(model, colour, outer, za, zb, turn);
    SlabSides(model, colour, inner, za, zb, -turn);
    return;
  }
  std::vector<T2DPoint> loop = outer;
  loop.insert(loop.end(), inner.rbegin(), inner.rend());
  SlabSides(model, colour, loop, za, zb, PlanTurn(Flat(loop)));
}

// A filled shape at one height, or a bottom and a top when the two heights
// differ; no sides.
template <class AddAt>
void AtHeights(double za, double zb, AddAt add) {
  add(za);
  if (!SameReal(za, zb)) add(zb);
}

}  // namespace

void Make3DSolidC(T3DEntData& model, Colour colour, double cx, double cy, double cr, double he,
                  double sa, double da, double ka, double fl, const LayerSetup& layer,
                  const CodeList& codes) {
  const TElevation use = SlopeForEntity(layer.ctx, {cy});
  if (use.elev) {
    MapFaceC(model, ElevationModeOf(codes), colour, {cx, cy, cr, he, sa, da, ka},
             DepthAt(codes, 0, layer.f), layer.base, fl, ReadStep(codes, 1), use);
    return;
  }
  const double step = ReadStep(codes, 2);
  const double za = HeightAt(codes, 0, layer), zb = HeightAt(codes, 1, layer);
  AtHeights(za, zb, [&](double z) {
    model.AddFaceC(colour.r, colour.g, colour.b, cx, cy, z, cr, he, sa, da, ka, fl, step);
  });
  if (layer.options.surfaces && !SameReal(za, zb)) {
    const std::vector<T2DPoint> loop = FanOutline({cx, cy, cr, he, sa, da, ka}, fl, step);
    SlabSides(model, colour, loop, za, zb, PlanTurn(Flat(loop)));
  }
}

void Make3DSolidE(T3DEntData& model, Colour colour, double cx, double cy, double cr, double he,
                  double sa, double da, double ka, double fl, const LayerSetup& layer,
                  const CodeList& codes) {
  const TElevation use = SlopeForEntity(layer.ctx, {cy});
  const double step = ReadStep(codes, 2);
  if (use.elev) {
    MapFaceE(model, ElevationModeOf(codes), colour, {cx, cy, cr, he, sa, da, ka},
             DepthAt(codes, 0, layer.f), DepthAt(codes, 1, layer.f), layer.base, fl, step, use);
    return;
  }
  model.AddFaceE(colour.r, colour.g, colour.b, cx, cy, HeightAt(codes, 0, layer),
                 HeightAt(codes, 1, layer), cr, he, sa, da, ka, fl, step);
}

void Make3DSolidOG(T3DEntData& model, int32_t st, Colour colour, double cx, double cy, double cr,
                   double he, double sa, double da, double ka, double ri, const LayerSetup& layer,
                   const CodeList& codes) {
  const TElevation use = SlopeForEntity(layer.ctx, {cy});
  if (use.elev) {
    MapFaceD(model, ElevationModeOf(codes), st, colour, {cx, cy, cr, he, sa, da, ka},
             DepthAt(codes, 0, layer.f), layer.base, ri, ReadStep(codes, 1), use);
    return;
  }
  const double step = ReadStep(codes, 2);
  const double za = HeightAt(codes, 0, layer), zb = HeightAt(codes, 1, layer);
  AtHeights(za, zb, [&](double z) {
    model.AddFaceD(st, colour.r, colour.g, colour.b, cx, cy, z, cr, he, sa, da, ka, ri, step);
  });
  if (layer.options.surfaces && !SameReal(za, zb))
    RingSides(model, st, colour, {cx, cy, cr, he, sa, da, ka}, ri, step, za, zb);
}

}  // namespace vilk
