/*
 * Turns a view name or a live camera into the frame, and for a perspective the eye and focal
 * length, that a drawing is projected with, then maps model points to image coordinates and depth.
 * A parallel camera that matches a named view is replaced by that view; other parallel cameras
 * keep their own frame. Image and Depth read only these stored values, so the view must be
 * complete before either is called.
 */
#include "drawing/DrawingView.h"

#include <algorithm>
#include <utility>

namespace vilk {

const char* ViewName(DrawingViewKind kind) {
  switch (kind) {
    case DrawingViewKind::Plan: return "plan";
    case DrawingViewKind::South: return "south";
    case DrawingViewKind::North: return "north";
    case DrawingViewKind::East: return "east";
    case DrawingViewKind::West: return "west";
    case DrawingViewKind::Isometric: return "iso";
    case DrawingViewKind::Perspective: return "perspective";
  }
  return "";
}

// The match is exact, case included; on false `kind` keeps the caller's value.
bool ViewKindOfName(std::string_view name, DrawingViewKind& kind) {
  for (const DrawingViewKind k : {DrawingViewKind::Plan, DrawingViewKind::South, DrawingViewKind::North,
                                  DrawingViewKind::East, DrawingViewKind::West, DrawingViewKind::Isometric}) {
    if (name == ViewName(k)) {
      kind = k;
      return true;
    }
  }
  return false;
}

DrawingView NamedDrawingView(DrawingViewKind kind) {
  TNamedView named = TNamedView::South;
  switch (kind) {
    case DrawingViewKind::Plan: named = TNamedView::Plan; break;
    case DrawingViewKind::North: named = TNamedView::North; break;
    case DrawingViewKind::East: named = TNamedView::East; break;
    case DrawingViewKind::West: named = TNamedView::West; break;
    case DrawingViewKind::Isometric: named = TNamedView::Isometric; break;
    case DrawingViewKind::South:
    case DrawingViewKind::Perspective: break;
  }
  DrawingView v;
  v.kind = kind;
  v.frame = NamedViewFrame(named);
  return v;
}

DrawingView ViewOfCamera(const TViewCamera& camera, TViewport vp) {
  const TViewFrame f = camera.Frame();
  if (camera.kind() == TViewCamera::Kind::Parallel) {
    for (const auto& [kind, named] :
         {std::pair{DrawingViewKind::Plan, TNamedView::Plan}, std::pair{DrawingViewKind::South, TNamedView::South},
          std::pair{DrawingViewKind::North, TNamedView::North}, std::pair{DrawingViewKind::East, TNamedView::East},
          std::pair{DrawingViewKind::West, TNamedView::West},
          std::pair{DrawingViewKind::Isometric, TNamedView::Isometric}}) {
      const TViewFrame n = NamedViewFrame(named);
      // Both directions must agree, since a plan turned about its looking direction has the same
      // forward but another up. For unit vectors the limit is about 0.003 degrees.
      if (Dot(n.forward, f.forward) > 1 - 1e-9 && Dot(n.up, f.up) > 1 - 1e-9) return NamedDrawingView(kind);
    }
    DrawingView v;
    // An unnamed parallel direction takes this kind whatever its angle, but keeps the camera's own
    // frame.
    v.kind = DrawingViewKind::Isometric;
    v.frame = f;
    return v;
  }
  // The eye: where the rays of the centre and of a corner meet.
  const double w = std::max(vp.width, 1), h = std::max(vp.height, 1);
  const T3DPoint a0 = camera.Unproject({w / 2, h / 2, 0}, vp), a1 = camera.Unproject({w / 2, h / 2, 1}, vp);
  const T3DPoint b0 = camera.Unproject({0, 0, 0}, vp), b1 = camera.Unproject({0, 0, 1}, vp);
  const T3DPoint da = Sub(a1, a0), db = Sub(b1, b0), r = Sub(a0, b0);
  const double aa = Dot(da, da), ab = Dot(da, db), bb = Dot(db, db), ar = Dot(da, r), br = Dot(db, r);
  const double den = aa * bb - ab * ab;
  // Parameter along the centre ray of its point nearest the corner ray; parallel rays give 0,
  // which leaves the eye at a0.
  const double t = den != 0 ? (ab * br - bb * ar) / den : 0;
  DrawingView v;
  v.kind = DrawingViewKind::Perspective;
  v.frame = f;
  v.perspective = true;
  v.eye = Lerp(a0, a1, t);
  const double focal = Dot(Sub(camera.Centre(), v.eye), f.forward);
  // Zero would shrink the picture to a point and a negative value would mirror it.
  v.focal = focal > 0 ? focal : 1;
  return v;
}

double DrawingView::Depth(const T3DPoint& p) const {
  return perspective ? Dot(Sub(p, eye), frame.forward) : Dot(p, frame.forward);
}

T2DPoint DrawingView::Image(const T3DPoint& p) const {
  if (!perspective) return {Dot(p, frame.right), Dot(p, frame.up)};
  const T3DPoint d = Sub(p, eye);
  // With focal 10, a point 4 to the right at depth 20 lands at 4 * 10 / 20 = 2.
  const double w = focal / Dot(d, frame.forward);
  return {Dot(d, frame.right) * w, Dot(d, frame.up) * w};
}

}  // namespace vilk
