/*
 * Turns a curve's code list into the numbers its converter walks with. ReadArcCodes gathers the
 * step, the second ellipse and the spiral items, with 0 or a default for what the count doesn't
 * reach. ArcSweep and ArcStepCount then settle how far the curve turns and in how many steps.
 */
#include "convert/ArcCodes.h"

#include <cmath>

#include "convert/ElevationPlacement.h"
#include "model/ArcPoints.h"
#include "util/MyFunc.h"

namespace vilk {

ArcStep ReadArcStep(const CodeList& codes, int32_t count) {
  ArcStep s;
  if (count < 3) return s;
  // Kept as a double: a huge or non-numeric item must not reach an integer.
  const double t = std::trunc(codes.Real(2));
  const double a = std::fabs(t);
  // -7.5 gives step 7 without chords; 120 keeps 15, as does NaN, which fails each comparison.
  if (a >= 1 && a <= 90) s.step = a;
  if (t < 0) s.chords = false;
  return s;
}

double Flatness(double semi, double r) {
  if (r == 0) return 1;
  const double q = semi / r;
  return std::isfinite(q) ? q : 1;
}

double ArcCodes::Item(const CodeList& codes, int32_t k) const {
  return k < count ? codes.Real(k) : 0.0;
}

ArcCodes ReadArcCodes(const CodeList& codes, double f, double cr, double he) {
  ArcCodes c;
  c.count = codes.count;
  c.mode = ElevationModeOf(codes);
  // Dropped before the items are read, so the letter never counts as a number.
  if (c.mode != 0) --c.count;
  const int32_t n = c.count;

  c.step = ReadArcStep(codes, n);
  c.dx = c.Item(codes, 3) * f;
  c.dy = c.Item(codes, 4) * f;
  c.r2 = cr;
  c.he2 = he;
  if (n >= 6) {
    const double r2 = c.Item(codes, 5) * f;
    if (r2 > 1e-10) {
      c.r2 = r2;
      c.he2 = 1;
    }
  }
  // Needs the r2 settled above: scaled items 5 and 6 of 4 and 2 give 2 / 4 = 0.5, whatever cr is.
  if (n >= 7) {
    const double m2 = c.Item(codes, 6) * f;
    if (m2 > 1e-10) c.he2 = Flatness(m2, c.r2);
  }
  if (n >= 8) {
    c.sweep = c.Item(codes, 7);
    c.spiral = !SameRealTol(4, c.sweep, 0);
  }
  c.dr = c.Item(codes, 8) * f;
  c.dh = c.Item(codes, 9);
  c.da = c.Item(codes, 10);
  return c;
}

double ArcSweep(double sa, double ea) {
  double sweep = ea - sa;
  if (SameReal(std::fabs(sweep), 0) || SameReal(std::fabs(sweep), 360)) {
    sweep = 360;
  } else if (sweep < 0) {
    // From 350 to 10: -340 + 360 = 20.
    sweep += 360;
  }
  return sweep;
}

int32_t ArcStepCount(double sweep, double step) { return SegmentCountOf(std::fabs(sweep) / step); }

}  // namespace vilk
