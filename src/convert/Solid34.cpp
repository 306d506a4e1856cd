// Filled triangles and quadrilaterals as faces: one face at the corners'
// first heights, or a bottom and a top face when every corner carries two
// heights; in elevation mode one face stood up in 3D. Faces only, no sides.
#include <array>
#include <cstddef>

#include "convert/Converters.h"
#include "convert/ElevationPlacement.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

struct TCorner {
  double x = 0, y = 0;
  int32_t count = 0;
  const CodeList* codes = nullptr;
};

template <size_t N>
void EmitFace(T3DEntData& model, int32_t r, int32_t g, int32_t b,
              const std::array<T3DPoint, N>& p) {
  if constexpr (N == 3) {
    model.AddFace3(r, g, b, p[0], p[1], p[2]);
  } else {
    model.AddFace4(r, g, b, p[0], p[1], p[2], p[3]);
  }
}

// Both solids alike, corners in drawing order.
template <size_t N>
void BuildSolid(T3DEntData& model, int32_t r, int32_t g, int32_t b,
                const std::array<TCorner, N>& c, double f, double base, const TElevation& ctx) {
  std::array<T3DPoint, N> pa{};
  if (ctx.elev) {
    for (size_t k = 0; k < N; ++k) {
      const double d = c[k].count >= 1 ? f * CodeReal(*c[k].codes, c[k].count, 0) : 0;
      pa[k] = PlaceElevated(ElevationModeOf(*c[k].codes, c[k].count), c[k].x, c[k].y, d, base,
                            ctx);
    }
    EmitFace(model, r, g, b, pa);
    return;
  }

  std::array<T3DPoint, N> pb{};
  // A slab needs a second height at every corner, and the same count
  // everywhere, so that a stray letter at one corner keeps it a single face.
  bool two = true;
  for (size_t k = 0; k < N; ++k) {
    const int32_t n = c[k].count;
    const double za = n >= 1 ? base + f * CodeReal(*c[k].codes, n, 0) : base;
    const double zb = n >= 2 ? base + f * CodeReal(*c[k].codes, n, 1) : base;
    pa[k] = {c[k].x, c[k].y, za};
    pb[k] = {c[k].x, c[k].y, zb};
    if (SameReal(za, zb) || n != c[0].count) two = false;
  }
  EmitFace(model, r, g, b, pa);
  if (two) EmitFace(model, r, g, b, pb);
}

}  // namespace

void Make3DSolid3(T3DEntData& model, int32_t r, int32_t g, double x1, double y1, double x2,
                  double y2, double x3, double y3, double f, double base, int32_t b,
                  int32_t count1, int32_t count2, int32_t count3, const CodeList& codes1,
                  const CodeList& codes2, const CodeList& codes3, const TElevation& ctx) {
  const std::array<TCorner, 3> c{{{x1, y1, count1, &codes1},
                                  {x2, y2, count2, &codes2},
                                  {x3, y3, count3, &codes3}}};
  BuildSolid(model, r, g, b, c, f, base, SlopeForEntity(ctx, {y1, y2, y3}));
}

void Make3DSolid4(T3DEntData& model, int32_t r, int32_t g, double x1, double y1, double x2,
                  double y2, double x3, double y3, double x4, double y4, double f, double base,
                  int32_t b, int32_t count1, int32_t count2, int32_t count3, int32_t count4,
                  const CodeList& codes1, const CodeList& codes2, const CodeList& codes3,
                  const CodeList& codes4, const TElevation& ctx) {
  const std::array<TCorner, 4> c{{{x1, y1, count1, &codes1},
                                  {x2, y2, count2, &codes2},
                                  {x3, y3, count3, &codes3},
                                  {x4, y4, count4, &codes4}}};
  BuildSolid(model, r, g, b, c, f, base, SlopeForEntity(ctx, {y1, y2, y3, y4}));
}

}  // namespace vilk
