// Lines and two-point solids as wireframe walls, and the placement of
// elevation-drawing points in 3D that the other converters share.
#include <cmath>

#include "convert/Converters.h"
#include "convert/ElevationPlacement.h"
#include "convert/Surfaces.h"
#include "convert/WallOutlines.h"
#include "util/Constants.h"
#include "util/MyFunc.h"

namespace vilk {

T3DPoint MapElevationPoint(int32_t mode, double px, double py, double d, const TElevation& ctx) {
  // Lean of the drawing plane from the vertical; an upright slope line gives 0.
  double a = AngleOf(ctx.sx2 - ctx.sx1, ctx.sy2 - ctx.sy1) - kPi / 2;
  if (a < 0) a += kFullTurn;

  double x = 0, y = 0, z = 0;
  if (mode == 2) {
    RotateAxis3D(x, y, z, px - ctx.sx1, -d, py - ctx.sy1, 0, 0, 0, a, 1);
    // Left to right, (z + sy1) - oy: the other modes bracket the difference,
    // this one does not, and the two round differently.
    z = z + ctx.sy1 - ctx.oy;
  } else {
    // A slope line within a degree of horizontal gives no usable plane, and
    // one pointing down is upright too: both are taken as upright.
    const double abs_a = std::fabs(a);
    if ((abs_a > 89 * kDegToRad && abs_a < 91 * kDegToRad) ||
        (abs_a > 269 * kDegToRad && abs_a < 271 * kDegToRad) || SameReal(abs_a, 0) ||
        SameReal(abs_a, kPi)) {
      a = 0;
    }
    double t = std::fabs(std::tan(a));
    if (a < kPi) t = -t;
    const bool flip = a > kPi / 2 && a < 3 * kPi / 2;
    x = px - ctx.sx1;
    y = (py - ctx.sy1) * t;
    z = flip ? -(py - ctx.sy1) : py - ctx.sy1;
    if (mode == 1) {
      y -= d * std::cos(a);
      z -= d * std::sin(a);
    } else {
      y -= d;
    }
    if (flip) {
      z -= ctx.sy1 - ctx.oy;
    } else {
      z += ctx.sy1 - ctx.oy;
    }
  }

  const double b = AngleOf(ctx.px2 - ctx.px1, ctx.py2 - ctx.py1);
  const double c = std::cos(b), s = std::sin(b);
  return {x * c - y * s + ctx.px1, x * s + y * c + ctx.py1, z};
}

namespace {

// Emits the outline of one straight entity: the line at the first items,
// then, when any end has a second value, the line at the second items and
// the end edges joining them; with surfaces, the wall between the two lines
// when both ends have a second value. ctx is the layer's set-up with this entity's
// slope line.
void BuildLineEdges(T3DEntData& model, Colour colour, double x1, double y1, double x2, double y2,
                    const LayerSetup& layer, const CodeList& codes1, const CodeList& codes2,
                    const TElevation& ctx) {
  const auto [r, g, b] = colour;
  const double f = layer.f, base = layer.base;
  const int32_t count1 = codes1.count, count2 = codes2.count;
  // Plan mode compares heights (base level included), elevation mode depth
  // offsets; an absent item gives the base level or no offset.
  const double lift = ctx.elev ? 0.0 : base;
  const double a1 = count1 >= 1 ? lift + f * codes1.Real(0) : lift;
  const double b1 = count1 >= 2 ? lift + f * codes1.Real(1) : lift;
  const double a2 = count2 >= 1 ? lift + f * codes2.Real(0) : lift;
  const double b2 = count2 >= 2 ? lift + f * codes2.Real(1) : lift;

  T3DPoint pa1, pb1, pa2, pb2;
  if (ctx.elev) {
    const int32_t mode1 = ElevationModeOf(codes1);
    const int32_t mode2 = ElevationModeOf(codes2);
    pa1 = PlaceElevated(mode1, x1, y1, a1, base, ctx);
    pa2 = PlaceElevated(mode2, x2, y2, a2, base, ctx);
    model.AddLine(r, g, b, pa1, pa2);
    if (SameReal(b1, a1) && SameReal(b2, a2)) return;
    pb1 = PlaceElevated(mode1, x1, y1, b1, base, ctx);
    pb2 = PlaceElevated(mode2, x2, y2, b2, base, ctx);
  } else {
    pa1 = {x1, y1, a1};
    pa2 = {x2, y2, a2};
    model.AddLine(r, g, b, pa1, pa2);
    if (SameReal(b1, a1) && SameReal(b2, a2)) return;
    pb1 = {x1, y1, b1};
    pb2 = {x2, y2, b2};
  }
  if (count1 >= 2 && count2 >= 2) model.AddLine(r, g, b, pb1, pb2);
  if (!SameReal(b1, a1) && count1 >= 2) model.AddLine(r, g, b, pb1, pa1);
  if (!SameReal(b2, a2) && count2 >= 2) model.AddLine(r, g, b, pb2, pa2);
  // The wall these lines outline; both of its sides are seen, and a plan
  // wall that closes an outline is turned to face out when its layer ends.
  if (layer.options.surfaces && count1 >= 2 && count2 >= 2) {
    const int32_t face = model.f4N;
    AddSurface(model, colour, pa1, pa2, pb2, pb1);
    if (layer.walls && !ctx.elev && model.f4N > face) layer.walls->Add(model, face);
  }
}

}  // namespace

void Make3DLine(T3DEntData& model, Colour colour, double x1, double y1, double x2, double y2,
                const LayerSetup& layer, const CodeList& codes1, const CodeList& codes2) {
  // A line reaching below the slope line's start is placed upright.
  BuildLineEdges(model, colour, x1, y1, x2, y2, layer, codes1, codes2,
                 SlopeForEntity(layer.ctx, {y1, y2}));
}

}  // namespace vilk
