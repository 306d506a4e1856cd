// Straight members (beams, posts, braces, pipes) as wireframes: the axis, a
// line along the member for every section corner, and the end outlines the
// capital letters ask for; with surfaces, the faces between those lines and
// a cap at each end. Always in plan mode.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "convert/Converters.h"
#include "convert/Surfaces.h"
#include "model/ArcPoints.h"
#include "util/Constants.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// A corner of a section in the section's own plane: X across the member,
// Y up.
struct T2DVector {
  double X = 0, Y = 0;
};

// One end of a member as its code list describes it.
struct MemberEnd {
  double x = 0, y = 0, z = 0;  // axis point
  double rot = 0;              // section rotation, degrees
  bool outline = false;        // "D" or "T": the end's outline is drawn
  std::vector<T2DVector> sec;  // 1 to 360 corners
};

// A trailing letter is dropped from the count before the numbers are read;
// numbers, signs and full-width text never compare as letters.
bool IsLetterItem(const Text& s) {
  return (s >= u"a" && s <= u"z") || (s >= u"A" && s <= u"Z");
}

// The polygon step is kept within 1 to 90 degrees; values within 1e-4 of a
// limit snap onto it.
double ClampStep(double step) {
  if (SameRealTol(4, step, 1)) return 1;
  if (SameRealTol(4, step, 90)) return 90;
  if (step < 1) return 1;
  if (step > 90) return 90;
  return step;
}

std::vector<T2DVector> RectangleSection(double w, double h) {
  return {{w / 2, h / 2}, {-w / 2, h / 2}, {-w / 2, -h / 2}, {w / 2, -h / 2}};
}

// Polygon inscribed in the ellipse of width w and height h. Without a usable
// flatness h / w (no width) there is no section: the single axis point.
std::vector<T2DVector> EllipseSection(double w, double h, double step) {
  const double he = h / w;
  if (!std::isfinite(he)) return {{0, 0}};
  // 360 / step lies within 4 ... 360, so the count never reaches the cap.
  const int32_t n = SegmentCountOf(360.0 / step);
  const double s = 360.0 / n;
  std::vector<T2DVector> sec(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    EllipsePointDeg(sec[static_cast<size_t>(i)].X, sec[static_cast<size_t>(i)].Y, 0, 0, w / 2, he,
                    0, i * s);
  }
  return sec;
}

MemberEnd ReadEnd(double x, double y, double f, double base, const CodeList& codes) {
  MemberEnd end;
  end.x = x;
  end.y = y;
  int32_t n = std::clamp(codes.count, 0, kCodeListSize);
  Text letter;
  if (n > 0 && IsLetterItem(codes.items[static_cast<size_t>(n - 1)])) {
    letter = codes.items[static_cast<size_t>(n - 1)];
    --n;
  }
  const auto item = [&](int32_t k) { return k < n ? codes.Real(k) : 0.0; };
  end.z = n >= 1 ? base + f * item(0) : base;
  const double w = n >= 2 ? f * std::fabs(item(1)) : 0;
  const double h = n >= 3 ? f * std::fabs(item(2)) : w;
  double step = 15;
  if (n == 4) end.rot = std::fabs(item(3));
  if (n >= 5) {
    step = std::fabs(item(3));
    end.rot = std::fabs(item(4));
  }

  if (letter == u"d" || letter == u"D") {
    end.sec = RectangleSection(w, h);
    end.outline = letter == u"D";
  } else if (letter == u"t" || letter == u"T") {
    end.sec = EllipseSection(w, h, ClampStep(step));
    // A section that fell back to the axis point has no outline either.
    end.outline = letter == u"T" && end.sec.size() > 1;
  } else {
    end.sec = {{0, 0}};
  }
  return end;
}

// Frame of the member: plan direction theta and rise e of the axis.
struct MemberFrame {
  double theta = 0, e = 0;
};

// Turns a section corner by the end's rotation, stands the section plane
// perpendicular to the axis and moves it to the end's axis point.
T3DPoint PlaceCorner(const T2DVector& c, const MemberEnd& end, const MemberFrame& fr) {
  double u = 0, v = 0;
  RotatePointDeg(u, v, c.X, c.Y, 0, 0, end.rot);
  double ax = 0, ay = 0, az = 0;
  RotateAxis3D(ax, ay, az, 0, u, v, 0, 0, 0, -fr.e, 2);
  double bx = 0, by = 0, bz = 0;
  RotateAxis3D(bx, by, bz, ax, ay, az, 0, 0, 0, fr.theta, 3);
  return {bx + end.x, by + end.y, bz + end.z};
}

std::vector<T3DPoint> PlaceSection(const MemberEnd& end, const MemberFrame& fr) {
  std::vector<T3DPoint> pts;
  pts.reserve(end.sec.size());
  for (const T2DVector& c : end.sec) pts.push_back(PlaceCorner(c, end, fr));
  return pts;
}

// Index of the corner of `sec` nearest to c in section coordinates; the
// first of equally near corners wins.
size_t NearestCorner(const T2DVector& c, const std::vector<T2DVector>& sec) {
  size_t best = 0;
  double best_dist = Distance2D(c.X, c.Y, sec[0].X, sec[0].Y);
  for (size_t j = 1; j < sec.size(); ++j) {
    const double d = Distance2D(c.X, c.Y, sec[j].X, sec[j].Y);
    if (d < best_dist) {
      best = j;
      best_dist = d;
    }
  }
  return best;
}

void EmitOutline(T3DEntData& model, Colour colour, const std::vector<T3DPoint>& pts) {
  const auto [r, g, b] = colour;
  for (size_t i = 0; i < pts.size(); ++i) model.AddLine(r, g, b, pts[i], pts[(i + 1) % pts.size()]);
}

// A cap over an end of three or more corners: a fan from its axis point.
void AddCap(T3DEntData& model, Colour colour, const MemberEnd& end,
            const std::vector<T3DPoint>& pts, const T3DPoint& inside) {
  if (pts.size() < 3) return;
  const T3DPoint centre{end.x, end.y, end.z};
  for (size_t i = 0; i < pts.size(); ++i) {
    AddOutwardSurface(model, colour, centre, pts[i], pts[(i + 1) % pts.size()], inside);
  }
}

// The faces between neighbouring member lines (a triangle where two lines
// meet at one corner of the poorer end) and the caps, all facing away from
// the axis's midpoint, so a beam, a post or a pipe is closed.
void AddMemberSurfaces(T3DEntData& model, Colour colour, const MemberEnd& e1, const MemberEnd& e2,
                       const std::vector<T3DPoint>& p1, const std::vector<T3DPoint>& p2) {
  const T3DPoint inside{(e1.x + e2.x) / 2, (e1.y + e2.y) / 2, (e1.z + e2.z) / 2};
  const bool first_leads = e1.sec.size() >= e2.sec.size();
  const MemberEnd& lead = first_leads ? e1 : e2;
  const MemberEnd& other = first_leads ? e2 : e1;
  const std::vector<T3DPoint>& pl = first_leads ? p1 : p2;
  const std::vector<T3DPoint>& po = first_leads ? p2 : p1;
  const size_t n = lead.sec.size();
  if (n >= 3) {
    for (size_t i = 0; i < n; ++i) {
      const size_t k = (i + 1) % n;
      const size_t j0 = NearestCorner(lead.sec[i], other.sec);
      const size_t j1 = NearestCorner(lead.sec[k], other.sec);
      if (j0 == j1) {
        AddOutwardSurface(model, colour, pl[i], pl[k], po[j0], inside);
      } else {
        AddOutwardSurface(model, colour, pl[i], pl[k], po[j1], po[j0], inside);
      }
    }
  }
  AddCap(model, colour, e1, p1, inside);
  AddCap(model, colour, e2, p2, inside);
}

}  // namespace

void Make3DMember(T3DEntData& model, Colour colour, double x1, double y1, double x2, double y2,
                  const LayerSetup& layer, const CodeList& codes1, const CodeList& codes2) {
  const auto [r, g, b] = colour;
  MemberEnd e1 = ReadEnd(x1, y1, layer.f, layer.base, codes1);
  MemberEnd e2 = ReadEnd(x2, y2, layer.f, layer.base, codes2);

  model.AddLine(r, g, b, e1.x, e1.y, e1.z, e2.x, e2.y, e2.z);

  MemberFrame fr;
  fr.theta = AngleOf(x2 - x1, y2 - y1);
  fr.e = AngleOf(Distance2D(x1, y1, x2, y2), e2.z - e1.z);
  // Seen along a member running toward -x the section is mirrored, so its
  // rotation turns the other way.
  if (SameRealTol(8, fr.theta, kPi) || fr.theta > kPi) {
    e1.rot = -e1.rot;
    e2.rot = -e2.rot;
  }
  const std::vector<T3DPoint> p1 = PlaceSection(e1, fr);
  const std::vector<T3DPoint> p2 = PlaceSection(e2, fr);

  // Every corner of the richer end gets a line to the nearest corner of the
  // other; lines always run from end 1 to end 2.
  const bool first_leads = e1.sec.size() >= e2.sec.size();
  const MemberEnd& lead = first_leads ? e1 : e2;
  const MemberEnd& other = first_leads ? e2 : e1;
  for (size_t i = 0; i < lead.sec.size(); ++i) {
    const size_t j = NearestCorner(lead.sec[i], other.sec);
    if (first_leads) {
      model.AddLine(r, g, b, p1[i], p2[j]);
    } else {
      model.AddLine(r, g, b, p1[j], p2[i]);
    }
  }

  if (e1.outline) EmitOutline(model, colour, p1);
  if (e2.outline) EmitOutline(model, colour, p2);
  if (layer.options.surfaces) AddMemberSurfaces(model, colour, e1, e2, p1, p2);
}

}  // namespace vilk
