// Filled triangles and quadrilaterals as faces: one face at the corners'
// first heights, or a bottom and a top face when every corner carries two
// heights; in elevation mode one face stood up in 3D. The sides of a slab
// only with surfaces.
#include <array>
#include <cstddef>

#include "convert/Converters.h"
#include "convert/ElevationPlacement.h"
#include "convert/Surfaces.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

struct Corner {
  double x = 0, y = 0;
  const CodeList* codes = nullptr;
};

template <size_t N>
void EmitFace(T3DEntData& model, Colour colour, const std::array<T3DPoint, N>& p) {
  if constexpr (N == 3) {
    model.AddFace3(colour.r, colour.g, colour.b, p[0], p[1], p[2]);
  } else {
    model.AddFace4(colour.r, colour.g, colour.b, p[0], p[1], p[2], p[3]);
  }
}

// Both solids alike, corners in drawing order; ctx is the layer's set-up
// with this entity's slope line.
template <size_t N>
void BuildSolid(T3DEntData& model, Colour colour, const std::array<Corner, N>& c,
                const LayerSetup& layer, const TElevation& ctx) {
  const double f = layer.f, base = layer.base;
  std::array<T3DPoint, N> pa{};
  if (ctx.elev) {
    for (size_t k = 0; k < N; ++k) {
      const CodeList& codes = *c[k].codes;
      const double d = codes.count >= 1 ? f * codes.Real(0) : 0;
      pa[k] = PlaceElevated(ElevationModeOf(codes), c[k].x, c[k].y, d, base, ctx);
    }
    EmitFace(model, colour, pa);
    return;
  }

  std::array<T3DPoint, N> pb{};
  // A slab needs a second height at every corner, and the same count
  // everywhere, so that a stray letter at one corner keeps it a single face.
  bool two = true;
  for (size_t k = 0; k < N; ++k) {
    const CodeList& codes = *c[k].codes;
    const int32_t n = codes.count;
    const double za = n >= 1 ? base + f * codes.Real(0) : base;
    const double zb = n >= 2 ? base + f * codes.Real(1) : base;
    pa[k] = {c[k].x, c[k].y, za};
    pb[k] = {c[k].x, c[k].y, zb};
    if (SameReal(za, zb) || n != c[0].codes->count) two = false;
  }
  EmitFace(model, colour, pa);
  if (!two) return;
  EmitFace(model, colour, pb);
  // The slab's sides make it a closed prism, facing out whichever way the
  // corners turn and whichever height is the top.
  // A slab without plan area has no inside to close.
  const int turn = PlanTurn(pa);
  if (layer.options.surfaces && turn != 0) {
    const bool up = pb[0].z > pa[0].z;
    AddPrismSides(model, colour, pa, pb, (turn > 0) == up);
  }
}

}  // namespace

void Make3DSolid3(T3DEntData& model, Colour colour, double x1, double y1, double x2, double y2,
                  double x3, double y3, const LayerSetup& layer, const CodeList& codes1,
                  const CodeList& codes2, const CodeList& codes3) {
  const std::array<Corner, 3> c{{{x1, y1, &codes1}, {x2, y2, &codes2}, {x3, y3, &codes3}}};
  BuildSolid(model, colour, c, layer, SlopeForEntity(layer.ctx, {y1, y2, y3}));
}

void Make3DSolid4(T3DEntData& model, Colour colour, double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4, const LayerSetup& layer,
                  const CodeList& codes1, const CodeList& codes2, const CodeList& codes3,
                  const CodeList& codes4) {
  const std::array<Corner, 4> c{
      {{x1, y1, &codes1}, {x2, y2, &codes2}, {x3, y3, &codes3}, {x4, y4, &codes4}}};
  BuildSolid(model, colour, c, layer, SlopeForEntity(layer.ctx, {y1, y2, y3, y4}));
}

}  // namespace vilk
