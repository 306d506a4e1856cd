// Plane and space geometry without state; radians unless the name ends in Deg.
#include <algorithm>
#include <cmath>
#include <utility>

#include "util/MyFunc.h"

namespace vilk {

namespace {

// Level n stands for 10^-n, so level 3 allows 0.001; a level outside 0..14 falls back to 1e-10,
// the same as level 10.
double Tolerance(int32_t level) {
  static constexpr double kTol[15] = {1,     1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6, 1e-7,
                                      1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14};
  return level >= 0 && level <= 14 ? kTol[level] : 1e-10;
}

// A difference counts as zero when it rounds to 0 in units of 1e-8 (with
// truncation toward zero, so the window is -1.5e-8 < d < 0.5e-8).
bool CountsAsZero(double d) { return std::trunc(d / 1e-8 + 0.5) == 0; }

// The bounds may come in either order; the 1e-8 slack keeps a point that rounding pushed just past
// an end.
bool Within(double v, double a, double b) {
  return v >= std::min(a, b) - 1e-8 && v <= std::max(a, b) + 1e-8;
}

}  // namespace

void SwapReal(double& a, double& b) { std::swap(a, b); }

double RotateX(double x, double y, double cx, double cy, double ang) {
  return cx + std::cos(ang) * (x - cx) - std::sin(ang) * (y - cy);
}

double RotateY(double x, double y, double cx, double cy, double ang) {
  return cy + std::sin(ang) * (x - cx) + std::cos(ang) * (y - cy);
}

// x and y are passed by value, so rx and ry may be the caller's own variables for them: computing
// rx first doesn't disturb ry.
void RotatePoint(double& rx, double& ry, double x, double y, double cx, double cy, double ang) {
  rx = RotateX(x, y, cx, cy, ang);
  ry = RotateY(x, y, cx, cy, ang);
}

void RotatePointDeg(double& rx, double& ry, double x, double y, double cx, double cy, double ang) {
  RotatePoint(rx, ry, x, y, cx, cy, ang * kDegToRad);
}

Turn TurnOf(double ang) {
  return {std::cos(ang), std::sin(ang)};
}

void RotateAxis3D(double& rx, double& ry, double& rz, double x, double y, double z, double cx,
                  double cy, double cz, double ang, int32_t axis) {
  RotateAxis3D(rx, ry, rz, x, y, z, cx, cy, cz, TurnOf(ang), axis);
}

// Axes 1, 2 and 3 are x, y and z. A positive quarter turn carries y to z, z to x and x to y
// respectively; the coordinate along the axis stays, apart from rounding.
void RotateAxis3D(double& rx, double& ry, double& rz, double x, double y, double z, double cx,
                  double cy, double cz, Turn turn, int32_t axis) {
  const double dx = x - cx, dy = y - cy, dz = z - cz;
  const double c = turn.c, s = turn.s;
  double ox = dx, oy = dy, oz = dz;
  switch (axis) {
    case 1:
      oy = c * dy - s * dz;
      oz = s * dy + c * dz;
      break;
    case 2:
      ox = s * dz + c * dx;
      oz = c * dz - s * dx;
      break;
    case 3:
      ox = c * dx - s * dy;
      oy = s * dx + c * dy;
      break;
    default:
      break;  // no caller passes another axis: the point stays where it is
  }
  rx = ox + cx;
  ry = oy + cy;
  rz = oz + cz;
}

double AngleOf(double dx, double dy) {
  if (std::fabs(dx) < 1e-14 && std::fabs(dy) < 1e-14) return 0;
  double t = std::atan2(dy, dx);
  // Must come before the full turn is added: an angle of -1e-12 gives 0 here instead of a value
  // just under a full turn.
  if (SameReal(0, t)) return 0;
  if (t < 0) t += kTwoPiDecimal;
  return t;
}

double NormalizeDeg(double a) {
  if (!std::isfinite(a)) return 0;
  // Far from the circle, stepping by 360 would not move the value (or take
  // forever); fmod is exact and brings it near first.
  if (std::fabs(a) >= 360.0 * 1024) a = std::fmod(a, 360.0);
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  // Values a hair under 360 survive the loops, so 359.99999999999 is folded to 0 here.
  if (std::fabs(a) <= 1e-10 || std::fabs(a - 360) <= 1e-10) return 0;
  return a;
}

double Distance2D(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// ang is the ellipse's parameter, not the direction seen from the centre: with r = 2, he = 0.5 and
// ang = 45 degrees the point lies at (1.414, 0.707), about 26.6 degrees up, before ka tilts it.
void EllipsePoint(double& px, double& py, double cx, double cy, double r, double he, double ka,
                  double ang) {
  const double u = r * std::cos(ang);
  const double v = r * he * std::sin(ang);
  double tu = 0, tv = 0;
  RotatePoint(tu, tv, u, v, 0, 0, ka);
  px = cx + tu;
  py = cy + tv;
}

void EllipsePointDeg(double& px, double& py, double cx, double cy, double r, double he, double ka,
                     double ang) {
  EllipsePoint(px, py, cx, cy, r, he, ka * kDegToRad, ang * kDegToRad);
}

// Crosses the tangents at parameters sa and sa + da, working on the untilted ellipse at the origin
// and applying ka and the centre last. For a unit circle with sa = 0 and da = 90 degrees they meet
// at (1, 1).
void EllipseTangentPoint(double& px, double& py, double cx, double cy, double r, double he,
                         double ka, double sa, double da) {
  const double ea = sa + da;
  const double ax = r * std::cos(sa), ay = r * he * std::sin(sa);
  const double ax2 = ax + 10 * std::cos(sa + kPi / 2), ay2 = ay + 10 * he * std::sin(sa + kPi / 2);
  const double bx = r * std::cos(ea), by = r * he * std::sin(ea);
  const double bx2 = bx + 10 * std::cos(ea - kPi / 2), by2 = by + 10 * he * std::sin(ea - kPi / 2);
  double x = 0, y = 0;
  // Parallel tangents, as for a half turn, have no crossing, and the result is then the centre.
  // Results 1 and 2 are both accepted, since the 10-unit tangent pieces only give directions.
  if (IntersectLines(x, y, ax, ay, ax2, ay2, bx, by, bx2, by2) == 0) {
    x = 0;
    y = 0;
  }
  px = RotateX(x, y, 0, 0, ka) + cx;
  py = RotateY(x, y, 0, 0, ka) + cy;
}

bool SameReal(double a, double b) { return std::fabs(a - b) <= 1e-10; }

bool SameRealTol(int32_t level, double a, double b) {
  return std::fabs(a - b) <= Tolerance(level);
}

// Each coordinate is compared by itself, so at level 0 the points (0, 0) and (1, 1) match although
// they are 1.41 apart.
bool SamePointTol(int32_t level, double x1, double y1, double x2, double y2) {
  const double tol = Tolerance(level);
  return std::fabs(x1 - x2) <= tol && std::fabs(y1 - y2) <= tol;
}

// Returns 0 for parallel or coinciding lines, leaving px and py untouched; 1 when the crossing
// lies on both segments; 2 when it lies only on their extensions. A segment of no length counts as
// vertical.
int32_t IntersectLines(double& px, double& py, double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4) {
  const bool vertical1 = CountsAsZero(x1 - x2);
  const bool vertical2 = CountsAsZero(x3 - x4);
  double x = 0, y = 0;
  if (vertical1 && vertical2) return 0;
  // A vertical line has no usable slope, so its x is taken as is and the other line is evaluated
  // there.
  if (vertical1) {
    const double m2 = (y4 - y3) / (x4 - x3);
    x = x1;
    y = (x1 - x3) * m2 + y3;
  } else if (vertical2) {
    const double m1 = (y2 - y1) / (x2 - x1);
    x = x3;
    y = (x3 - x1) * m1 + y1;
  } else {
    const double m1 = (y2 - y1) / (x2 - x1);
    const double b1 = y1 - m1 * x1;
    const double m2 = (y4 - y3) / (x4 - x3);
    const double b2 = y3 - m2 * x3;
    // Slopes are compared, not angles. For (0,0)-(2,2) and (0,2)-(2,0) they are 1 and -1, giving x
    // = (2 - 0) / 2 = 1 and y = 1.
    if (CountsAsZero(m1 - m2)) return 0;
    x = (b2 - b1) / (m1 - m2);
    y = m1 * x + b1;
  }
  px = x;
  py = y;
  const bool inside = Within(x, x1, x2) && Within(y, y1, y2) && Within(x, x3, x4) &&
                      Within(y, y3, y4);
  return inside ? 1 : 2;
}

// The cross product of p1 - p0 and p2 - p0, so swapping p1 and p2 flips the normal. It is built in
// a local, which lets n be one of the input points.
void FaceNormal(T3DPoint& n, const T3DPoint& p0, const T3DPoint& p1, const T3DPoint& p2) {
  const double ux = p1.x - p0.x, uy = p1.y - p0.y, uz = p1.z - p0.z;
  const double vx = p2.x - p0.x, vy = p2.y - p0.y, vz = p2.z - p0.z;
  T3DPoint c;
  c.x = uy * vz - uz * vy;
  c.y = uz * vx - ux * vz;
  c.z = ux * vy - uy * vx;
  const double len = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  // Points on one line give a length near zero; the vector then stays unscaled, so callers can't
  // count on unit length.
  if (len > 1e-10) {
    c.x /= len;
    c.y /= len;
    c.z /= len;
  }
  n = c;
}

// Red sits in the lowest byte: 197121 (0x030201) splits into r = 1, g = 2, b = 3.
void SplitRGB(int32_t colour, int32_t& r, int32_t& g, int32_t& b) {
  r = colour % 256;
  g = (colour / 256) % 256;
  b = (colour / 65536) % 256;
}

}  // namespace vilk
