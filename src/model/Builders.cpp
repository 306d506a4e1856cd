// The curved-surface builders of the model store: an elliptic arc split into
// flat triangles, quadrilaterals or lines.
#include <cmath>
#include <cstddef>
#include <vector>

#include "model/ArcPoints.h"
#include "model/T3DEntData.h"
#include "util/Constants.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// Shape codes are whole numbers passed as reals.
bool IsShape(double zf, double code) { return std::fabs(zf - code) <= 1e-14; }

}  // namespace

void T3DEntData::AddFaceC(int32_t r, int32_t g, int32_t b, double cx, double cy, double cz,
                          double cr, double he, double sa, double da, double ka, double zf,
                          double ba) {
  if (IsShape(zf, 100)) da = kFullTurn;
  PositiveSweep(sa, da);
  const int32_t n = ArcSegmentCount(da, ba);
  std::vector<T2DPoint> p;
  ArcPoints(p, cx, cy, cr, he, ka, sa, da, n);
  const auto un = static_cast<size_t>(n);

  if (IsShape(zf, 100) || IsShape(zf, 0)) {
    for (size_t j = 0; j < un; ++j)
      AddFace3(r, g, b, p[j].x, p[j].y, cz, p[j + 1].x, p[j + 1].y, cz, cx, cy, cz);
  } else if (IsShape(zf, 5)) {
    const double mx = (p[0].x + p[un].x) / 2;
    const double my = (p[0].y + p[un].y) / 2;
    for (size_t j = 0; j < un; ++j)
      AddFace3(r, g, b, p[j].x, p[j].y, cz, p[j + 1].x, p[j + 1].y, cz, mx, my, cz);
  } else {
    // Corners reversed against the other fans so that, with the corner
    // beyond the arc, the triangles still turn counter-clockwise.
    double tx = 0, ty = 0;
    EllipseTangentPoint(tx, ty, cx, cy, cr, he, ka, sa, da);
    for (size_t j = 0; j < un; ++j)
      AddFace3(r, g, b, p[j + 1].x, p[j + 1].y, cz, p[j].x, p[j].y, cz, tx, ty, cz);
  }
}

void T3DEntData::AddFaceE(int32_t r, int32_t g, int32_t b, double cx, double cy, double cz1,
                          double cz2, double cr, double he, double sa, double da, double ka,
                          double zf, double ba) {
  if (IsShape(zf, 100)) da = kFullTurn;
  PositiveSweep(sa, da);
  const int32_t n = ArcSegmentCount(da, ba);
  std::vector<T2DPoint> p;
  ArcPoints(p, cx, cy, cr, he, ka, sa, da, n);
  const auto un = static_cast<size_t>(n);

  if (SameReal(cz2, cz1)) {
    for (size_t j = 0; j < un; ++j)
      AddLine(r, g, b, p[j].x, p[j].y, cz1, p[j + 1].x, p[j + 1].y, cz1);
    return;
  }
  for (size_t j = 0; j < un; ++j)
    AddFace4(r, g, b, p[j].x, p[j].y, cz1, p[j + 1].x, p[j + 1].y, cz1, p[j + 1].x, p[j + 1].y,
             cz2, p[j].x, p[j].y, cz2);
}

void T3DEntData::AddFaceD(int32_t st, int32_t r, int32_t g, int32_t b, double cx, double cy,
                          double cz, double cr, double he, double sa, double da, double ka,
                          double ri, double ba) {
  double he2 = he;
  if (st == 1) {
    // Equal band width on both axes: ri * he2 = cr * he - (cr - ri). With
    // ri = 0 (or a ri so small that the quotient overflows) there is no such
    // flatness; the inner points then all lie at the centre whatever it is,
    // and he keeps them finite.
    const double eq = (he * cr - cr) / ri + 1;
    if (std::isfinite(eq)) he2 = eq;
  }
  PositiveSweep(sa, da);
  const int32_t n = ArcSegmentCount(da, ba);
  std::vector<T2DPoint> outer;
  std::vector<T2DPoint> inner;
  ArcPoints(outer, cx, cy, cr, he, ka, sa, da, n);
  ArcPoints(inner, cx, cy, ri, he2, ka, sa, da, n);

  for (size_t j = 0; j < static_cast<size_t>(n); ++j)
    AddFace4(r, g, b, outer[j].x, outer[j].y, cz, outer[j + 1].x, outer[j + 1].y, cz,
             inner[j + 1].x, inner[j + 1].y, cz, inner[j].x, inner[j].y, cz);
}

}  // namespace vilk
