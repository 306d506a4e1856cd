#include "model/ArcPoints.h"

#include <cmath>

#include "util/MyFunc.h"

namespace vilk {

int32_t SegmentCountOf(double q) {
  // Every comparison is made in double before the conversion, so no NaN or
  // out-of-range value is ever converted to an integer.
  if (!std::isfinite(q) || q <= 4.0) return 4;
  if (q >= static_cast<double>(kMaxCurveSegments)) return kMaxCurveSegments;
  const double whole = std::floor(q);
  const double frac = q - whole;  // exact: q is far below 2^52
  double n = whole;
  if (frac > 0.5 || (frac == 0.5 && std::fmod(whole, 2.0) != 0.0)) n = whole + 1.0;
  return static_cast<int32_t>(n);
}

int32_t ArcSegmentCount(double da, double ba) { return SegmentCountOf(da / (ba * kPi / 180.0)); }

void PositiveSweep(double& sa, double& da) {
  if (da < 0) {
    sa = sa + da;
    da = -da;
  }
}

void ArcPoints(std::vector<T2DPoint>& pts, double cx, double cy, double cr, double he, double ka,
               double sa, double da, int32_t n) {
  if (n < 1) n = 1;
  pts.resize(static_cast<size_t>(n) + 1);
  const double step = da / n;
  double ang = sa;
  EllipsePoint(pts[0].x, pts[0].y, cx, cy, cr, he, ka, ang);
  for (int32_t k = 1; k <= n; ++k) {
    ang += step;
    EllipsePoint(pts[k].x, pts[k].y, cx, cy, cr, he, ka, ang);
  }
}

}  // namespace vilk
