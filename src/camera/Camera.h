#pragma once
// The view's camera on the CPU, without any graphics call, shared by the
// renderer, the drawings, the command line and the window flow: the design's
// camera of the three track bars, the named views in parallel projection and
// a free perspective camera; the projection of model points onto a
// viewport's pixels and back; the matrices the renderer loads; and what pan,
// zoom towards the cursor and fit to view need.
//
// Conventions (every caller and test relies on them):
// - Model coordinates: x east, y north, z up, in the model's own units (the
//   units of T3DEntData's points). Points and directions are T3DPoint.
// - Pixels: x grows from the viewport's left edge to the right, y from its
//   top edge DOWNWARD, as mouse positions count; pixel (i, j) covers
//   [i, i+1) x [j, j+1), so its centre is (i + 0.5, j + 0.5). OpenGL's
//   window row of a y is height - y.
// - Depth: the value OpenGL's depth buffer holds under the default depth
//   range: 0 on the near plane, 1 on the far plane, growing away from the
//   eye (linear in parallel projection, not in perspective). A value read
//   back from the depth buffer unprojects as it is.
// - Matrices: 16 doubles in OpenGL's column-major order, acting on scene
//   coordinates (camera/Scene.h: the model through TSceneMap, as the
//   renderer's arrays hold them), for glLoadMatrixd.
// - An unusable extent (TSceneMap::Usable false, vmax 0) has no picture:
//   Project and Unproject give non-finite values and the tools do nothing.
#include <array>
#include <cstdint>

#include "camera/Scene.h"
#include "util/Points.h"

namespace vilk {

using TMatrix4 = std::array<double, 16>;

// The drawing surface in pixels. A height of 0 counts as 1 and a negative
// width as 0, as the design's view treats the client area.
struct TViewport {
  int32_t width = 0, height = 0;
};

struct TScreenPoint {
  double x = 0, y = 0, depth = 0;
};

// Orthonormal and right-handed: right x up = -forward (forward is the
// direction of looking, into the screen).
struct TViewFrame {
  T3DPoint right, up, forward;
};

enum class TNamedView { Plan, South, North, East, West, Isometric };

// The frames of the named views (model coordinates):
//   plan       right +x, up +y, forward -z (looking down)
//   south      right +x, up +z, forward +y (looking north); north: right -x
//   east       right +y, up +z, forward -x (looking west);  west:  right -y
//   isometric  right (1,1,0)/sqrt2, up (-1,1,2)/sqrt6, forward (-1,1,-1)/sqrt3
//              (from the south-east, above)
TViewFrame NamedViewFrame(TNamedView view);

class TViewCamera {
 public:
  enum class Kind { Design, Perspective, Parallel };

  // The design's camera over the extent `map` (xcen, ycen, vmax): the eye of
  // the bars (EyePoint) looking at the scene origin, up +Y, 60 degrees of
  // vertical field, near 0.1 and far 30 scene units. Its matrices are,
  // bit for bit, those gluPerspective and gluLookAt leave in OpenGL.
  static TViewCamera Design(const TSceneMap& map, const TCamera& bars);

  // A free perspective camera: the eye at the model point `eye` looking at
  // `target`, model +z up (+y when looking straight up or down), `fovy`
  // degrees of vertical field; near and far planes as ZoomAt sets them.
  static TViewCamera Perspective(const TSceneMap& map, const T3DPoint& eye, const T3DPoint& target,
                                 double fovy = 60);

  // A named view in parallel projection centred on the design's look-at
  // point (xcen, ycen, vmax / 2), with the ground square's height (3 vmax)
  // in view; Fit frames a box instead.
  static TViewCamera Named(const TSceneMap& map, TNamedView view);

  Kind kind() const { return kind_; }
  const TSceneMap& map() const { return map_; }
  // The bars of a Design camera (meaningless for the other kinds).
  const TCamera& bars() const { return bars_; }

  // Right, up and forward of the picture in model coordinates.
  TViewFrame Frame() const;
  // The model point at the viewport's centre: the look-at point in
  // perspective, the view's centre in parallel projection.
  T3DPoint Centre() const;
  // Pixels per model unit at the centre's depth (everywhere in parallel
  // projection); 0 for an unusable map.
  double PixelsPerUnit(TViewport vp) const;

  TMatrix4 ProjectionMatrix(TViewport vp) const;
  TMatrix4 ModelViewMatrix() const;

  // A model point's pixel and depth. Points behind the eye give a depth
  // outside [0, 1] (and mirrored pixels): callers that clip test the depth.
  TScreenPoint Project(const T3DPoint& p, TViewport vp) const;
  // The model point of a pixel position and depth; Unproject(Project(p)) = p
  // to rounding for any p not on the eye's plane.
  T3DPoint Unproject(const TScreenPoint& s, TViewport vp) const;

  // Tools. Each turns a Design camera first into the Perspective camera of
  // the same picture (kind() then says so; the bars are kept for going back).
  //
  // Moves the picture by (dx, dy) pixels: what lay at the centre's depth
  // under the pointer stays under it.
  void Pan(double dx, double dy, TViewport vp);
  // Magnifies by `factor` (> 1 closer, < 1 away; others are ignored) about
  // the pixel (x, y): the point at the centre's depth under it stays there.
  void ZoomAt(double x, double y, double factor, TViewport vp);
  // Keeps the direction of looking and frames the model box lo..hi: its
  // whole projection inside the viewport with `margin` (a fraction of the
  // viewport's width and height, 0 to 0.45) left free on each side.
  void Fit(const T3DPoint& lo, const T3DPoint& hi, TViewport vp, double margin);

 private:
  using Vec = std::array<double, 3>;
  void LeaveDesign();
  Vec ToScene(const T3DPoint& p) const;
  T3DPoint FromScene(const Vec& s) const;

  Kind kind_ = Kind::Design;
  TSceneMap map_;
  TCamera bars_;
  // Scene coordinates. Perspective: eye, target, up; fovy in degrees.
  // Parallel: target is the centre, eye unused, halfHeight the scene length
  // from the centre to the top edge, the view's depth from -depth to +depth
  // around the centre.
  Vec eye_{}, target_{}, up_{0, 1, 0}, right_{1, 0, 0}, forward_{0, 0, -1};
  double fovy_ = 60, near_ = 0.1, far_ = 30;
  double halfHeight_ = 1.5, depth_ = 20;
};

}  // namespace vilk
