// Circles and arcs as wireframe surfaces between two ellipses: cylinders,
// cones, oblique tubes, curved walls and, with a spiral sweep, helix bands;
// with surfaces, the faces between them too.

#include "convert/ArcWalk.h"
#include "convert/Converters.h"
#include "convert/ElevationPlacement.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// What places the points of one circle or arc: plan or elevation mode, the
// letter mode of its code list, the unit factor and the base level.
struct ArcPlacing {
  int32_t mode;
  double f;
  double base;
  const TElevation& ctx;
  bool surfaces;  // ConvertOptions::surfaces
};

// One point of a spiral; h is the unscaled code value (a height in plan
// mode, a depth offset in elevation mode).
T3DPoint MapArcPoint(const ArcPlacing& pl, double x, double y, double h) {
  if (!pl.ctx.elev) return {x, y, pl.base + pl.f * h};
  return PlaceElevated(pl.mode, x, y, pl.f * h, pl.base, pl.ctx);
}

// The two ends of one chord at the level of ellipse `index` (0 first,
// 1 second): item 0 or item 1 when the count reaches it, else the base
// level (depth 0).
void MapChordPoints(const ArcPlacing& pl, const ArcCodes& c, int32_t index, const CodeList& codes,
                    double x0, double y0, double x1, double y1, T3DPoint& a, T3DPoint& b) {
  const bool has = c.count >= index + 1;
  const double value = has ? c.Item(codes, index) : 0;
  if (!pl.ctx.elev) {
    const double z = has ? pl.base + pl.f * value : pl.base;
    a = {x0, y0, z};
    b = {x1, y1, z};
    return;
  }
  const double d = has ? pl.f * value : 0;
  a = PlaceElevated(pl.mode, x0, y0, d, pl.base, pl.ctx);
  b = PlaceElevated(pl.mode, x1, y1, d, pl.base, pl.ctx);
}

void BuildNormalEdges(T3DEntData& model, Colour colour, double cx, double cy, double cr,
                      double he, double sa, double ea, double ka, const ArcCodes& c,
                      const CodeList& codes, const ArcPlacing& pl) {
  const double sweep = ArcSweep(sa, ea);
  const int32_t n = ArcStepCount(sweep, c.step.step);
  const double step = sweep / n;
  const double cx2 = cx + c.dx, cy2 = cy + c.dy;

  // With surfaces: the band between the ellipses, and for a whole turn
  // with its chords drawn a cap in each ellipse, all facing away from the
  // axis's midpoint, so a column or a cone is closed. The caps of a
  // cylinder without height would only cover each other: none.
  T3DPoint centre1, centre2, inside;
  MapChordPoints(pl, c, 0, codes, cx, cy, cx, cy, centre1, centre1);
  MapChordPoints(pl, c, 1, codes, cx2, cy2, cx2, cy2, centre2, centre2);
  inside = {(centre1.x + centre2.x) / 2, (centre1.y + centre2.y) / 2,
            (centre1.z + centre2.z) / 2};
  const bool caps = pl.surfaces && c.step.chords && SameReal(sweep, 360) &&
                    !(SameReal(centre1.x, centre2.x) && SameReal(centre1.y, centre2.y) &&
                      SameReal(centre1.z, centre2.z));

  // Accumulated by addition, so the last point may stop a hair short of ea.
  double ang = sa;
  T2DPoint l0 = EllipseAt(cx, cy, cr, he, ka, ang);
  T2DPoint u0 = EllipseAt(cx2, cy2, c.r2, c.he2, ka, ang);
  for (int32_t k = 1; k <= n; ++k) {
    ang += step;
    const T2DPoint l1 = EllipseAt(cx, cy, cr, he, ka, ang);
    const T2DPoint u1 = EllipseAt(cx2, cy2, c.r2, c.he2, ka, ang);
    T3DPoint a0, a1, b0, b1;
    MapChordPoints(pl, c, 0, codes, l0.x, l0.y, l1.x, l1.y, a0, a1);
    MapChordPoints(pl, c, 1, codes, u0.x, u0.y, u1.x, u1.y, b0, b1);
    EmitArcStep(model, colour, c.step.chords, a0, a1, b0, b1);
    if (pl.surfaces) AddOutwardSurface(model, colour, a0, a1, b1, b0, inside);
    if (caps) {
      AddOutwardSurface(model, colour, centre1, a0, a1, inside);
      AddOutwardSurface(model, colour, centre2, b0, b1, inside);
    }
    l0 = l1;
    u0 = u1;
  }
}

void BuildSpiralEdges(T3DEntData& model, Colour colour, double cx, double cy, double cr,
                      double he, double sa, double ka, const ArcCodes& c, const CodeList& codes,
                      const ArcPlacing& pl) {
  // Spiral mode needs at least 8 items, so items 0 and 1 are both present.
  const double h0 = c.Item(codes, 0);
  const double dh = c.Item(codes, 1) - h0;
  const SpiralWalk start = StartSpiral(c, sa, h0, dh, cx, cy, cr, cr * he, he);
  const auto place = [&](const SpiralWalk& w, T3DPoint& a, T3DPoint& u) {
    const T2DPoint p = EllipseAt(w.x, w.y, w.rad, w.flat, ka, w.ang);
    const T2DPoint q = EllipseAt(w.x, w.y, w.rad + c.dr, w.flat, ka, w.ang + c.da);
    a = MapArcPoint(pl, p.x, p.y, w.lev);
    u = MapArcPoint(pl, q.x, q.y, w.lev + c.dh);
  };
  EmitSpiral(model, colour, c.step.chords, pl.surfaces, start, place);
}

// Walks the ellipse from sa to ea (or along the spiral) and emits chords of
// both ellipses and the lines connecting them. A centre below the slope
// line's start stands the drawing upright, as for the ends of a line.
void BuildArcEdges(T3DEntData& model, Colour colour, double cx, double cy, double cr, double he,
                   double sa, double ea, double ka, const LayerSetup& layer,
                   const CodeList& codes) {
  const ArcCodes c = ReadArcCodes(codes, layer.f, cr, he);
  const TElevation ctx = SlopeForEntity(layer.ctx, {cy});
  const ArcPlacing pl{c.mode, layer.f, layer.base, ctx, layer.options.surfaces};
  if (c.spiral) {
    BuildSpiralEdges(model, colour, cx, cy, cr, he, sa, ka, c, codes, pl);
  } else {
    BuildNormalEdges(model, colour, cx, cy, cr, he, sa, ea, ka, c, codes, pl);
  }
}

}  // namespace

void Make3DCircle(T3DEntData& model, Colour colour, double cx, double cy, double cr,
                  const LayerSetup& layer, const CodeList& codes) {
  BuildArcEdges(model, colour, cx, cy, cr, 1, 0, 0, 0, layer, codes);
}

void Make3DArc(T3DEntData& model, Colour colour, double cx, double cy, double cr, double he,
               double sa, double ea, double ka, const LayerSetup& layer, const CodeList& codes) {
  BuildArcEdges(model, colour, cx, cy, cr, he, NormalizeDeg(sa), NormalizeDeg(ea), ka, layer,
                codes);
}

}  // namespace vilk
