#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/Camera.h"

namespace vilk {
namespace {

// A box of 10 (east) by 20 (north) by 5 (up) at the origin, with the extent
// the conversion gives it.
constexpr T3DPoint kLo{0, 0, 0}, kHi{10, 20, 5};
constexpr TSceneMap kMap{5, 10, 10};
constexpr TViewport kSquare{200, 200};

double Dist(const T3DPoint& a, const T3DPoint& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TViewCamera FittedNamed(TNamedView v, TViewport vp = kSquare, double margin = 0) {
  TViewCamera c = TViewCamera::Named(kMap, v);
  c.Fit(kLo, kHi, vp, margin);
  return c;
}

// Each named view fitted to the box without margin: known corners at known
// pixels (y grows downward), and the corner nearer the viewer less deep.
TEST(Camera, NamedViewsPutTheBoxCornersAtTheirPixels) {
  struct Case {
    TNamedView view;
    T3DPoint corner;
    double x, y;
    T3DPoint nearer, farther;
  } cases[] = {
      // Plan: the box's 20 northwards fill the height (10 px per unit).
      {TNamedView::Plan, {0, 20, 0}, 50, 0, {0, 0, 5}, {0, 0, 0}},
      {TNamedView::Plan, {10, 0, 5}, 150, 200, {0, 0, 5}, {0, 0, 0}},
      // Elevations: the box's width fills the viewport (20 px per unit
      // south and north, 10 east and west).
      {TNamedView::South, {0, 0, 5}, 0, 50, {0, 0, 0}, {0, 20, 0}},
      {TNamedView::South, {10, 7, 0}, 200, 150, {0, 0, 0}, {0, 20, 0}},
      {TNamedView::North, {0, 0, 5}, 200, 50, {0, 20, 0}, {0, 0, 0}},
      {TNamedView::East, {0, 0, 5}, 0, 75, {10, 0, 0}, {0, 0, 0}},
      {TNamedView::East, {3, 20, 0}, 200, 125, {10, 0, 0}, {0, 0, 0}},
      {TNamedView::West, {0, 0, 5}, 200, 75, {0, 0, 0}, {10, 0, 0}},
  };
  for (const Case& c : cases) {
    const TViewCamera cam = FittedNamed(c.view);
    const TScreenPoint s = cam.Project(c.corner, kSquare);
    EXPECT_NEAR(s.x, c.x, 1e-9) << static_cast<int>(c.view);
    EXPECT_NEAR(s.y, c.y, 1e-9) << static_cast<int>(c.view);
    EXPECT_LT(cam.Project(c.nearer, kSquare).depth, cam.Project(c.farther, kSquare).depth);
    EXPECT_GT(s.depth, 0);
    EXPECT_LT(s.depth, 1);
  }
}

TEST(Camera, IsometricLooksFromTheSouthEastAbove) {
  const TViewCamera cam = FittedNamed(TNamedView::Isometric);
  const auto at = [&](double x, double y, double z) { return cam.Project({x, y, z}, kSquare); };
  // Vertical edges stay vertical; (10,0) and (0,10) share a column; (0,0,0)
  // and (10,10,0) share a row; up on the model is up on the screen.
  EXPECT_NEAR(at(10, 0, 0).x, at(10, 0, 5).x, 1e-9);
  EXPECT_NEAR(at(10, 0, 0).x, at(0, 10, 0).x, 1e-9);
  EXPECT_NEAR(at(0, 0, 0).y, at(10, 10, 0).y, 1e-9);
  EXPECT_LT(at(10, 0, 5).y, at(10, 0, 0).y);
  // The south-east top corner is the nearest of the eight.
  for (const T3DPoint c : {T3DPoint{0, 0, 0}, T3DPoint{0, 20, 5}, T3DPoint{10, 20, 5},
                           T3DPoint{10, 0, 0}, T3DPoint{0, 0, 5}}) {
    EXPECT_LT(at(10, 0, 5).depth, cam.Project(c, kSquare).depth);
  }
  const TViewFrame f = cam.Frame();
  EXPECT_NEAR(f.forward.x, -1 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(f.forward.y, 1 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(f.forward.z, -1 / std::sqrt(3.0), 1e-12);
}

TEST(Camera, NamedFramesAreRightHandedAndOrthonormal) {
  for (const TNamedView v : {TNamedView::Plan, TNamedView::South, TNamedView::North, TNamedView::East,
                             TNamedView::West, TNamedView::Isometric}) {
    const TViewFrame f = NamedViewFrame(v);
    const auto dot = [](const T3DPoint& a, const T3DPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    EXPECT_NEAR(dot(f.right, f.right), 1, 1e-12);
    EXPECT_NEAR(dot(f.up, f.up), 1, 1e-12);
    EXPECT_NEAR(dot(f.right, f.up), 0, 1e-12);
    EXPECT_NEAR(dot(f.right, f.forward), 0, 1e-12);
    // right x up = -forward
    const T3DPoint c{f.right.y * f.up.z - f.right.z * f.up.y, f.right.z * f.up.x - f.right.x * f.up.z,
                     f.right.x * f.up.y - f.right.y * f.up.x};
    EXPECT_NEAR(dot(c, f.forward), -1, 1e-12) << static_cast<int>(v);
  }
}

// The design's camera: the look-at point (xcen, ycen, vmax / 2) at the
// viewport's centre; the default bars look from the south-east, level.
TEST(Camera, DesignCameraLooksAtTheExtentsCentre) {
  const TViewport vp{320, 240};
  for (const TCamera bars : {TCamera{20, 0, -45}, TCamera{35, 12, 137}, TCamera{200, -100, 360}}) {
    const TScreenPoint s = TViewCamera::Design(kMap, bars).Project({5, 10, 5}, vp);
    EXPECT_NEAR(s.x, 160, 1e-4);
    EXPECT_NEAR(s.y, 120, 1e-4);
  }
  const TViewFrame f = TViewCamera::Design(kMap, {}).Frame();
  EXPECT_NEAR(f.right.x, 1 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(f.right.y, 1 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(f.up.z, 1, 1e-6);
  EXPECT_NEAR(f.forward.x, -1 / std::sqrt(2.0), 1e-6);
  // The eye is 2 vmax from the centre: a point 20 units behind the centre
  // is 1.5 times as far and lies deeper; the eye's own plane is outside.
  const TViewCamera design = TViewCamera::Design(kMap, {});
  EXPECT_LT(design.Project({5, 10, 5}, vp).depth, design.Project({-2.07, 17.07, 5}, vp).depth);
  const double r2 = std::sqrt(2.0);
  const T3DPoint nearEye{5 + 10 * r2 - 0.5 / r2, 10 - 10 * r2 + 0.5 / r2, 5};  // half the near distance
  EXPECT_LT(design.Project(nearEye, vp).depth, 0);
}

std::vector<TViewCamera> SomeCameras() {
  std::vector<TViewCamera> cams = {TViewCamera::Design(kMap, {}),
                                   TViewCamera::Design(kMap, {12, 25, -200}),
                                   FittedNamed(TNamedView::Plan), FittedNamed(TNamedView::Isometric),
                                   FittedNamed(TNamedView::East, {320, 240}, 0.1)};
  cams.push_back(TViewCamera::Perspective(kMap, {-30, -40, 25}, {5, 10, 0}, 45));
  cams.push_back(TViewCamera::Perspective(kMap, {5, 10, 60}, {5, 10, 0}));  // straight down
  TViewCamera moved = TViewCamera::Design(kMap, {35, 12, 137});
  moved.Pan(30, -12, {320, 240});
  moved.ZoomAt(40, 200, 1.7, {320, 240});
  cams.push_back(moved);
  return cams;
}

TEST(Camera, UnprojectUndoesProject) {
  const TViewport vp{320, 240};
  const T3DPoint points[] = {{0, 0, 0}, {10, 20, 5}, {3.25, -40, 17}, {-1e3, 2e3, -50}, {5, 10, 5}};
  for (const TViewCamera& cam : SomeCameras()) {
    for (const T3DPoint& p : points) {
      const T3DPoint back = cam.Unproject(cam.Project(p, vp), vp);
      EXPECT_LT(Dist(back, p), 1e-8 * (1 + Dist(p, {}))) << static_cast<int>(cam.kind());
    }
  }
}

// Pan: what lay at the centre's depth moves with the pointer, in any kind.
// Zoom: the point under the cursor stays and the scale grows by the factor.
// (A perspective frame is single precision, as OpenGL holds it: a moved eye
// turns it by a few millionths of a pixel.)
TEST(Camera, PanFollowsThePointerAndZoomKeepsThePointUnderTheCursor) {
  const TViewport vp{320, 240};
  for (TViewCamera cam : SomeCameras()) {
    const double depth = cam.Project(cam.Centre(), vp).depth;
    const T3DPoint grabbed = cam.Unproject({100, 50, depth}, vp);
    cam.Pan(25, -40, vp);
    const TScreenPoint s = cam.Project(grabbed, vp);
    EXPECT_NEAR(s.x, 125, 1e-3);
    EXPECT_NEAR(s.y, 10, 1e-3);
    EXPECT_NE(cam.kind(), TViewCamera::Kind::Design);

    const T3DPoint under = cam.Unproject({250.5, 30.5, cam.Project(cam.Centre(), vp).depth}, vp);
    const double scale = cam.PixelsPerUnit(vp);
    cam.ZoomAt(250.5, 30.5, 1.5, vp);
    const TScreenPoint z = cam.Project(under, vp);
    EXPECT_NEAR(z.x, 250.5, 1e-3);
    EXPECT_NEAR(z.y, 30.5, 1e-3);
    EXPECT_NEAR(cam.PixelsPerUnit(vp), 1.5 * scale, 1e-9 * scale);
  }
}

// A free perspective: the target at the centre, +z up on the screen, the
// field of view as asked (a point at the target's distance, tan(fovy/2)
// of that distance above it, on the top edge).
TEST(Camera, PerspectiveLooksFromItsEyeAtItsTarget) {
  const TViewport vp{320, 240};
  const T3DPoint eye{-30, -40, 5}, target{10, 0, 5};
  const TViewCamera cam = TViewCamera::Perspective(kMap, eye, target, 50);
  const TScreenPoint c = cam.Project(target, vp);
  EXPECT_NEAR(c.x, 160, 1e-4);
  EXPECT_NEAR(c.y, 120, 1e-4);
  const double d = Dist(eye, target);
  const TScreenPoint top = cam.Project({10, 0, 5 + d * std::tan(25 * 3.14159265358979323846 / 180)}, vp);
  EXPECT_NEAR(top.x, 160, 1e-3);
  EXPECT_NEAR(top.y, 0, 1e-3);
  EXPECT_NEAR(cam.Frame().up.z, 1, 1e-6);
  const TViewCamera down = TViewCamera::Perspective(kMap, {5, 10, 60}, {5, 10, 0});
  EXPECT_NEAR(down.Frame().forward.z, -1, 1e-6);
  EXPECT_NEAR(std::abs(down.Frame().up.y), 1, 1e-6);
}

TEST(Camera, LeavingTheDesignCameraKeepsItsPicture) {
  const TViewport vp{320, 240};
  const TViewCamera design = TViewCamera::Design(kMap, {35, 12, 137});
  TViewCamera moved = design;
  moved.Pan(0, 0, vp);
  EXPECT_EQ(moved.kind(), TViewCamera::Kind::Perspective);
  EXPECT_EQ(moved.ModelViewMatrix(), design.ModelViewMatrix());
  EXPECT_EQ(moved.ProjectionMatrix(vp), design.ProjectionMatrix(vp));
  EXPECT_EQ(moved.bars(), design.bars());
}

// Fit: every corner of the box inside the margins, touching them on one
// axis at least (parallel exactly; perspective within its sphere's slack).
TEST(Camera, FitFramesTheBoxWithItsMargin) {
  const TViewport vp{400, 300};
  const double margin = 0.1;
  TViewCamera far = TViewCamera::Design(kMap, {200, 40, 30});
  TViewCamera near = TViewCamera::Design(kMap, {1, 0, -45});
  for (TViewCamera cam : {FittedNamed(TNamedView::South), FittedNamed(TNamedView::Isometric), far, near}) {
    const T3DPoint lo{-30, 5, 0}, hi{80, 12, 40};  // not the extent's box
    cam.Fit(lo, hi, vp, margin);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (int i = 0; i < 8; ++i) {
      const T3DPoint c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
      const TScreenPoint s = cam.Project(c, vp);
      EXPECT_GT(s.depth, 0);
      EXPECT_LT(s.depth, 1);
      left = std::min(left, s.x), right = std::max(right, s.x);
      top = std::min(top, s.y), bottom = std::max(bottom, s.y);
    }
    EXPECT_GE(left, 40 - 1e-6);
    EXPECT_LE(right, 360 + 1e-6);
    EXPECT_GE(top, 30 - 1e-6);
    EXPECT_LE(bottom, 270 + 1e-6);
    const double slack = cam.kind() == TViewCamera::Kind::Parallel ? 1e-6 : 80;
    EXPECT_TRUE(left < 40 + slack || top < 30 + slack) << left << " " << top;
  }
}

TEST(Camera, UnusableExtentAndBadArgumentsChangeNothing) {
  const TViewport vp{320, 240};
  TViewCamera dead = TViewCamera::Design({0, 0, 0}, {});
  dead.Pan(10, 10, vp);
  dead.ZoomAt(1, 1, 2, vp);
  dead.Fit(kLo, kHi, vp, 0.1);
  EXPECT_EQ(dead.kind(), TViewCamera::Kind::Design);
  EXPECT_EQ(dead.PixelsPerUnit(vp), 0);
  TViewCamera cam = FittedNamed(TNamedView::Plan);
  const TMatrix4 before = cam.ProjectionMatrix(vp);
  for (const double f : {0.0, -2.0, std::nan(""), HUGE_VAL}) cam.ZoomAt(5, 5, f, vp);
  cam.Pan(std::nan(""), 0, vp);
  EXPECT_EQ(cam.ProjectionMatrix(vp), before);
  EXPECT_NEAR(cam.Project({5, 10, 0}, vp).x, 160, 1e-9);
}

}  // namespace
}  // namespace vilk
