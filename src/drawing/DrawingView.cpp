#include "drawing/DrawingView.h"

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

double DrawingView::Depth(const T3DPoint& p) const {
  return perspective ? Dot(Sub(p, eye), frame.forward) : Dot(p, frame.forward);
}

T2DPoint DrawingView::Image(const T3DPoint& p) const {
  if (!perspective) return {Dot(p, frame.right), Dot(p, frame.up)};
  const T3DPoint d = Sub(p, eye);
  const double w = focal / Dot(d, frame.forward);
  return {Dot(d, frame.right) * w, Dot(d, frame.up) * w};
}

}  // namespace vilk
