// Two special readings of circles and arcs: globes (code letter "g") and
// arcs standing upright in a vertical plane (arches). With surfaces, a
// globe's skin and an arch's thickness as faces.
#include <cstddef>
#include <vector>

#include "convert/ArcWalk.h"
#include "convert/Converters.h"
#include "model/ArcPoints.h"
#include "util/Constants.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// ---- globes ----

// The points of a globe, each made once (a point is shared by two rings
// and up to four faces), and with every sine and cosine made once.
// Point (i, j) lies at i ring steps (theta) from the first pole on the
// ring through the poles j steps (phi) about the polar axis: the untilted
// ellipse point at theta, turned by -phi about the polar axis, tipped by
// -yaw about Y, turned by the tilt ka about the vertical, and lifted to the
// centre height zc. The rings about the axis and the surface take i up to
// m / 2 with any j from 0 to m; the rings through the poles go on to i = m
// for j below m / 2.
class GlobePoints {
 public:
  GlobePoints(double cx, double cy, double cr, double he, double ka, double yaw, double zc,
              int32_t m)
      : m_(m), half_(m / 2) {
    const double a = 360.0 / m;
    std::vector<T2DPoint> ring(static_cast<size_t>(m) + 1);
    std::vector<Turn> phi(static_cast<size_t>(m) + 1);
    for (int32_t k = 0; k <= m; ++k) {
      ring[static_cast<size_t>(k)] = EllipseAt(cx, cy, cr, he, 0, k * a);
      phi[static_cast<size_t>(k)] = TurnOf(-(k * a) * kDegToRad);
    }
    const Turn yawTurn = TurnOf(-yaw * kDegToRad), tilt = TurnOf(ka * kDegToRad);
    const auto point = [&](int32_t i, int32_t j) {
      const T2DPoint& p = ring[static_cast<size_t>(i)];
      double x = 0, y = 0, z = 0;
      RotateAxis3D(x, y, z, p.x, p.y, 0, cx, cy, 0, phi[static_cast<size_t>(j)], 1);
      RotateAxis3D(x, y, z, x, y, z, cx, cy, 0, yawTurn, 2);
      RotateAxis3D(x, y, z, x, y, z, cx, cy, 0, tilt, 3);
      return T3DPoint{x, y, z + zc};
    };
    upper_.reserve(static_cast<size_t>(half_ + 1) * static_cast<size_t>(m + 1));
    for (int32_t i = 0; i <= half_; ++i) {
      for (int32_t j = 0; j <= m; ++j) upper_.push_back(point(i, j));
    }
    lower_.reserve(static_cast<size_t>(m - half_) * static_cast<size_t>(half_));
    for (int32_t i = half_ + 1; i <= m; ++i) {
      for (int32_t j = 0; j < half_; ++j) lower_.push_back(point(i, j));
    }
  }

  const T3DPoint& operator()(int32_t i, int32_t j) const {
    const auto col = static_cast<size_t>(j);
    if (i <= half_) return upper_[static_cast<size_t>(i) * static_cast<size_t>(m_ + 1) + col];
    return lower_[static_cast<size_t>(i - half_ - 1) * static_cast<size_t>(half_) + col];
  }

 private:
  int32_t m_, half_;
  std::vector<T3DPoint> upper_;  // i 0 to half, j 0 to m
  std::vector<T3DPoint> lower_;  // i half + 1 to m, j 0 to half - 1
};

// The globe's surface between its rings: point(i, j) lies on the ring
// through the poles at i steps from the first pole (0 to m / 2) and j steps
// around the polar axis (0 to m, m the same as 0). Quadrilaterals between
// neighbouring rings, triangles at the poles, facing away from the centre.
template <class Point>
void GlobeSurface(T3DEntData& model, Colour colour, Point point, int32_t m,
                  const T3DPoint& centre) {
  const int32_t half = m / 2;
  for (int32_t i = 0; i < half; ++i) {
    for (int32_t j = 0; j < m; ++j) {
      const T3DPoint &p00 = point(i, j), &p10 = point(i + 1, j);
      const T3DPoint &p11 = point(i + 1, j + 1), &p01 = point(i, j + 1);
      if (i == 0) {
        AddOutwardSurface(model, colour, p00, p10, p11, centre);
      } else if (i + 1 == half) {
        AddOutwardSurface(model, colour, p00, p10, p01, centre);
      } else {
        AddOutwardSurface(model, colour, p00, p10, p11, p01, centre);
      }
    }
  }
}

// ---- upright arcs ----

// Stands a point (x, y) of the arc's plane, relative to the arc's centre, up
// in the vertical plane of direction ka around (ccx, ccy) at height z0, and
// moves it `depth` plan units perpendicular to that plane. ka must already
// be snapped (see Make3DUprightArc).
T3DPoint StandUp(double x, double y, double ccx, double ccy, double ka, double z0, double depth) {
  double px = x, py = 0, pz = y;
  double dx = 0, dy = -depth, dz = 0;
  if (!SameReal(ka, 0) && !SameReal(ka, 360)) {
    const double a = ka * kDegToRad;
    RotateAxis3D(px, py, pz, x, 0, y, 0, 0, 0, a, 3);
    RotateAxis3D(dx, dy, dz, 0, -depth, 0, 0, 0, 0, a, 3);
  }
  return {px + ccx + dx, py + ccy + dy, pz + z0 + dz};
}

// What every point of one upright arc shares: its plane's direction, the
// unit factor, the base level and item 0 already rewritten as the centre's
// height (e0) with item 1 (e1).
struct UprightPlacing {
  double ka;
  double f;
  double base;
  int32_t count;
  double e0;
  double e1;
  bool surfaces;  // ConvertOptions::surfaces
};

// The two ends of one chord of arc `index` (0 first, 1 second, which lies
// f * item 1 away from the first's plane).
void MapUprightChord(const UprightPlacing& pl, int32_t index, double x0, double y0, double x1,
                     double y1, double ccx, double ccy, T3DPoint& a, T3DPoint& b) {
  const double z0 = pl.count >= 1 ? pl.base + pl.f * pl.e0 : pl.base;
  const double depth = (index == 1 && pl.count >= 2) ? pl.f * pl.e1 : 0;
  a = StandUp(x0, y0, ccx, ccy, pl.ka, z0, depth);
  b = StandUp(x1, y1, ccx, ccy, pl.ka, z0, depth);
}

// One point of an upright spiral; h and d unscaled. A depth that is not
// positive moves nothing.
T3DPoint MapUprightPoint(const UprightPlacing& pl, double x, double y, double ccx, double ccy,
                         double h, double d) {
  return StandUp(x, y, ccx, ccy, pl.ka, pl.base + pl.f * h, d > 0 ? pl.f * d : 0);
}

void BuildUprightNormal(T3DEntData& model, Colour colour, double cx, double cy, double cr,
                        double sa, double ea, const ArcCodes& c, const UprightPlacing& pl) {
  const double sweep = ArcSweep(sa, ea);
  const int32_t n = ArcStepCount(sweep, c.step.step);
  const double step = sweep / n;
  const double cx2 = cx + c.dx, cy2 = cy + c.dy;

  T2DPoint l0 = EllipseAt(0, 0, cr, 1, 0, sa);
  T2DPoint u0 = EllipseAt(0, 0, c.r2, c.he2, 0, sa);
  for (int32_t k = 1; k <= n; ++k) {
    const double ang = sa + k * step;
    const T2DPoint l1 = EllipseAt(0, 0, cr, 1, 0, ang);
    const T2DPoint u1 = EllipseAt(0, 0, c.r2, c.he2, 0, ang);
    T3DPoint a0, a1, b0, b1;
    MapUprightChord(pl, 0, l0.x, l0.y, l1.x, l1.y, cx, cy, a0, a1);
    MapUprightChord(pl, 1, u0.x, u0.y, u1.x, u1.y, cx2, cy2, b0, b1);
    EmitArcStep(model, colour, c.step.chords, a0, a1, b0, b1);
    // The arch's thickness between its two arcs; both sides are seen.
    if (pl.surfaces) AddSurface(model, colour, a0, a1, b1, b0);
    l0 = l1;
    u0 = u1;
  }
}

void BuildUprightSpiral(T3DEntData& model, Colour colour, double cx, double cy, double cr,
                        double sa, const ArcCodes& c, const UprightPlacing& pl) {
  // The depth runs from 0 by item 1; the other semi-axis starts at cr.
  const SpiralWalk start = StartSpiral(c, sa, 0, pl.e1, cx, cy, cr, cr, 1);
  const auto place = [&](const SpiralWalk& w, T3DPoint& a, T3DPoint& u) {
    const T2DPoint p = EllipseAt(0, 0, w.rad, w.flat, 0, w.ang);
    const T2DPoint q = EllipseAt(0, 0, w.rad + c.dr, w.flat, 0, w.ang + c.da);
    a = MapUprightPoint(pl, p.x, p.y, w.x, w.y, pl.e0, w.lev);
    u = MapUprightPoint(pl, q.x, q.y, w.x, w.y, pl.e0, w.lev + c.dh);
  };
  EmitSpiral(model, colour, c.step.chords, false, start, place);
}

}  // namespace

void Make3DSphere(T3DEntData& model, Colour colour, double cx, double cy, double cr, double he,
                  double ka, const LayerSetup& layer, const CodeList& codes) {
  const auto [r, g, b] = colour;
  const double zc = codes.count >= 1 ? layer.base + layer.f * codes.Real(0) : layer.base;
  const double yaw = codes.Real(1);
  const double step = ReadArcStep(codes, codes.count).step;

  // An even count of ring segments, so that half of them reach pole to pole.
  int32_t m = SegmentCountOf(360 / step);
  if (m % 2 != 0) --m;
  if (m < 4) m = 4;
  const int32_t half = m / 2;

  const GlobePoints point(cx, cy, cr, he, ka, yaw, zc, m);
  // Rings through the poles.
  for (int32_t j = 0; j < half; ++j) {
    for (int32_t i = 1; i <= m; ++i) model.AddLine(r, g, b, point(i - 1, j), point(i, j));
  }
  // Rings around the polar axis.
  for (int32_t j = 1; j < half; ++j) {
    for (int32_t i = 1; i <= m; ++i) model.AddLine(r, g, b, point(j, i - 1), point(j, i));
  }
  // The surface closes at j = m with the points of j = 0, which its faces
  // share with their neighbours there.
  if (layer.options.surfaces) {
    GlobeSurface(
        model, colour, [&](int32_t i, int32_t j) -> const T3DPoint& { return point(i, j % m); },
        m, {cx, cy, zc});
  }
}

void Make3DUprightArc(T3DEntData& model, Colour colour, double cx, double cy, double cr,
                      double /*he*/, double sa, double ea, double ka, const LayerSetup& layer,
                      const CodeList& codes) {
  // The marker flatness only says "upright"; both arcs are drawn from
  // flatness 1, and a trailing "h" or "v" means nothing here.
  const ArcCodes c = ReadArcCodes(codes, layer.f, cr, 1);

  // Item 0 carries 1000 plus the centre's height.
  double e0 = c.Item(codes, 0);
  e0 = SameRealTol(4, e0, 1000) ? 0 : RoundDecimal(8, 2, e0 - 1000);

  sa = NormalizeDeg(sa + ka);
  ea = NormalizeDeg(ea + ka);
  if (SameRealTol(4, ka, 180)) ka = 180;
  const UprightPlacing pl{
      ka, layer.f, layer.base, c.count, e0, c.Item(codes, 1), layer.options.surfaces};

  if (c.spiral) {
    BuildUprightSpiral(model, colour, cx, cy, cr, sa, c, pl);
  } else {
    BuildUprightNormal(model, colour, cx, cy, cr, sa, ea, c, pl);
  }
}

}  // namespace vilk
