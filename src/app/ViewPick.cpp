/*
 * Finds the model point under a pixel by running the items through two passes over one Picker. The
 * Picker turns the pixel into a ray once; the first pass projects item corners to the screen, and
 * a corner within reach ends the search. Otherwise the second pass meets the ray with faces and
 * lines, which compete by their position along it. Layers are filtered before the Picker sees an
 * item, the section cut point by point inside it.
 */
#include "app/ViewPick.h"

#include <array>
#include <cmath>
#include <limits>

#include "model/ModelWalk.h"

namespace vilk {

namespace {

using Vec = std::array<double, 3>;

Vec V(const T3DPoint& p) { return {p.x, p.y, p.z}; }
Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
T3DPoint At(const Vec& o, const Vec& d, double t) {
  return {o[0] + d[0] * t, o[1] + d[1] * t, o[2] + d[2] * t};
}

class Picker {
 public:
  Picker(const TShownPart& shown, const TViewCamera& camera, TViewport vp, double x, double y,
         double snap)
      : shown_(shown), camera_(camera), vp_(vp), x_(x), y_(y), snap_(snap) {
    // The pointer's ray from the near plane (t = 0) to the far one (t = 1).
    origin_ = V(camera.Unproject({x, y, 0}, vp));
    // Not normalised: its length spans the near to the far plane, which is what makes 0 to 1 the
    // valid range of t in Hit.
    dir_ = Sub(V(camera.Unproject({x, y, 1}, vp)), origin_);
  }

  bool Shown(const T3DPoint& p) const { return !shown_.cutZ || p.z <= *shown_.cutZ; }

  void Corner(const T3DPoint& p) {
    if (!Shown(p)) return;
    const TScreenPoint s = camera_.Project(p, vp_);
    // Written as a negated range test so that a NaN depth is refused too.
    if (!(s.depth >= 0 && s.depth <= 1)) return;
    const double d2 = (s.x - x_) * (s.x - x_) + (s.y - y_) * (s.y - y_);
    if (d2 > snap_ * snap_) return;
    // Squared distances within 0.25 of the best count as equally near, and then the smaller depth
    // decides. With a best of 4.0, a corner at 3.7 replaces it at any depth, one at 4.2 only when
    // nearer the eye, one at 4.3 never.
    if (corner_ && (d2 > cornerD2_ + 0.25 || (d2 >= cornerD2_ - 0.25 && s.depth >= cornerDepth_))) return;
    corner_ = TPick{p, true};
    cornerD2_ = d2;
    cornerDepth_ = s.depth;
  }

  // Möller and Trumbore's ray and triangle test.
  void Triangle(const T3DPoint& a, const T3DPoint& b, const T3DPoint& c) {
    const Vec e1 = Sub(V(b), V(a)), e2 = Sub(V(c), V(a));
    const Vec p = Cross(dir_, e2);
    const double det = Dot(e1, p);
    // Near zero, the ray runs along the face's plane or the face has no area, and the divisions
    // below would be meaningless. Both signs pass, so a face is hit from either side.
    if (std::fabs(det) < 1e-300 || !std::isfinite(det)) return;
    const Vec s = Sub(origin_, V(a));
    const double u = Dot(s, p) / det;
    if (u < 0 || u > 1) return;
    const Vec q = Cross(s, e1);
    const double v = Dot(dir_, q) / det;
    if (v < 0 || u + v > 1) return;
    Hit(Dot(e2, q) / det);
  }

  void Line(const T3DPoint& a, const T3DPoint& b) {
    // The closest points of the ray and the segment.
    const Vec w = Sub(origin_, V(a)), e = Sub(V(b), V(a));
    const double dd = Dot(dir_, dir_), de = Dot(dir_, e), ee = Dot(e, e);
    const double dw = Dot(dir_, w), ew = Dot(e, w);
    const double den = dd * ee - de * de;
    double s = ee > 0 ? ew / ee : 0;  // parallel: the segment's point nearest the origin
    // The threshold scales with both lengths, so it judges the angle, not the size. A segment of
    // zero length fails it too and is tried at s = 0, its point a.
    if (den > 1e-12 * dd * ee) s = (dd * ew - de * dw) / den;
    s = std::clamp(s, 0.0, 1.0);
    const T3DPoint onLine = At(V(a), e, s);
    const TScreenPoint sp = camera_.Project(onLine, vp_);
    if (!(sp.depth >= 0 && sp.depth <= 1)) return;
    if ((sp.x - x_) * (sp.x - x_) + (sp.y - y_) * (sp.y - y_) > snap_ * snap_) return;
    if (!Shown(onLine)) return;
    // Clamping s may have moved the point, so t comes from projecting it back onto the ray; this
    // puts lines on the same scale as face hits.
    const double t = dd > 0 ? (Dot(dir_, Sub(V(onLine), origin_))) / dd : 0;
    Offer(t, onLine);
  }

  std::optional<TPick> Result() const {
    if (corner_) return corner_;
    return surface_;
  }

 private:
  void Hit(double t) {
    if (!(t >= 0 && t <= 1)) return;
    const T3DPoint p = At(origin_, dir_, t);
    // Refused before Offer, so the cut-away part of a face does not cover what lies behind it.
    if (!Shown(p)) return;
    Offer(t, p);
  }
  void Offer(double t, const T3DPoint& p) {
    if (surface_ && t >= surfaceT_) return;
    surface_ = TPick{p, false};
    surfaceT_ = t;
  }

  const TShownPart& shown_;
  const TViewCamera& camera_;
  TViewport vp_;
  double x_, y_, snap_;
  Vec origin_{}, dir_{};
  std::optional<TPick> corner_, surface_;
  double cornerD2_ = 0, cornerDepth_ = 0, surfaceT_ = 0;
};

}  // namespace

std::optional<TPick> PickPoint(const T3DEntData& model, const TShownPart& shown,
                               const TViewCamera& camera, TViewport vp, double x, double y,
                               double snapPixels) {
  Picker picker(shown, camera, vp, x, y, snapPixels);
  // The layer table is consulted only when it covers enN items; a shorter one hides nothing.
  const bool layered = model.enLay.size() >= static_cast<size_t>(std::max(model.enN, 0));
  const auto hidden = [&](size_t position) {
    return layered && shown.hidden.test(model.enLay[position]);
  };
  // Corners first: a snap within reach wins over any surface.
  ForEachItem(model, Overload{[&](size_t i, const T3DLine& l) {
                                if (hidden(i)) return;
                                picker.Corner(l.p1);
                                picker.Corner(l.p2);
                              },
                              [&](size_t i, const T3DFace3& f) {
                                if (hidden(i)) return;
                                for (const T3DPoint& p : {f.p1, f.p2, f.p3}) picker.Corner(p);
                              },
                              [&](size_t i, const T3DFace4& f) {
                                if (hidden(i)) return;
                                for (const T3DPoint& p : {f.p1, f.p2, f.p3, f.p4}) picker.Corner(p);
                              }});
  if (auto corner = picker.Result(); corner && corner->corner) return corner;
  ForEachItem(model, Overload{[&](size_t i, const T3DLine& l) {
                                if (!hidden(i)) picker.Line(l.p1, l.p2);
                              },
                              [&](size_t i, const T3DFace3& f) {
                                if (!hidden(i)) picker.Triangle(f.p1, f.p2, f.p3);
                              },
                              [&](size_t i, const T3DFace4& f) {
                                if (hidden(i)) return;
                                // The split runs along the diagonal from p1 to p3, which decides
                                // where a face that is not flat gets hit.
                                picker.Triangle(f.p1, f.p2, f.p3);
                                picker.Triangle(f.p1, f.p3, f.p4);
                              }});
  return picker.Result();
}

}  // namespace vilk
