/*
 * Picks an entity's depth mode, settles the slope line it uses and maps its points into 3D.
 */
#include "convert/ElevationPlacement.h"

#include "convert/Converters.h"
#include "util/MyFunc.h"

namespace vilk {

int32_t ElevationModeOf(const CodeList& codes) {
  if (codes.LastIs(u"h")) return 1;
  if (codes.LastIs(u"v")) return 2;
  return 0;
}

TElevation SlopeForEntity(const TElevation& ctx, std::initializer_list<double> ys) {
  for (const double y : ys) {
    // With sy1 = 5, a y of 4.99995 still passes by tolerance, but one y of 4.9 stands the whole
    // entity upright.
    if (!(SameRealTol(4, y, ctx.sy1) || y > ctx.sy1)) {
      TElevation upright = ctx;
      upright.sx1 = ctx.ox;
      upright.sy1 = ctx.oy;
      upright.sx2 = ctx.ox;
      upright.sy2 = ctx.oy + 100;
      return upright;
    }
  }
  return ctx;
}

T3DPoint PlaceElevated(int32_t mode, double x, double y, double d, double base,
                       const TElevation& ctx) {
  T3DPoint p = MapElevationPoint(mode, x, y, d, ctx);
  p.z += base;
  return p;
}

}  // namespace vilk
