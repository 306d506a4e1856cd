#pragma once
// The view a drawing is made from: the picture's right, up and looking
// directions in model coordinates, and for a perspective its eye. Image
// coordinates are in model units: in parallel projection a point P lands at
// (P.right, P.up); in perspective at focal * ((P - eye).right,
// (P - eye).up) / depth, so that at the depth `focal` the picture is at
// full size.
#include <string_view>

#include "camera/Camera.h"
#include "util/Points.h"

namespace vilk {

// Which view a drawing shows; an exchange file places it by this beside
// the plan.
enum class DrawingViewKind { Plan, South, North, East, West, Isometric, Perspective };

struct DrawingView {
  DrawingViewKind kind = DrawingViewKind::South;
  TViewFrame frame;
  bool perspective = false;
  T3DPoint eye{};
  double focal = 1;
  // Distance along the looking direction: from the eye in perspective,
  // from the model's origin plane otherwise.
  double Depth(const T3DPoint& p) const;
  // The image point of p (which must lie in front of the eye).
  T2DPoint Image(const T3DPoint& p) const;
};

// "plan", "south", "north", "east", "west", "iso" or "perspective".
const char* ViewName(DrawingViewKind kind);

// The named view of that name (not "perspective"); false for another name.
bool ViewKindOfName(std::string_view name, DrawingViewKind& kind);

// A named view in parallel projection, in the camera's frame
// (NamedViewFrame); Perspective gives the south elevation's frame, which a
// caller completes.
DrawingView NamedDrawingView(DrawingViewKind kind);

// The view a camera shows: a parallel camera's named view (by its frame),
// else a perspective from the camera's eye (found by unprojecting two
// pixels of `viewport`) with the focal length of its centre's depth, so
// that what lies there is drawn at full size.
DrawingView ViewOfCamera(const TViewCamera& camera, TViewport viewport);

inline double Dot(const T3DPoint& a, const T3DPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline T3DPoint Sub(const T3DPoint& a, const T3DPoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline T3DPoint Cross(const T3DPoint& a, const T3DPoint& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline T3DPoint Lerp(const T3DPoint& a, const T3DPoint& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace vilk
