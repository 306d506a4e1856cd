// The camera's projection against the renderer's pixels: OpenGL holds the
// camera's matrices, and each named view shows a box's faces where Project
// puts their corners.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "camera/Camera.h"
#include "support/OsMesaContext.h"
#include "view/Renderer.h"

namespace vilk {
namespace {

constexpr int kW = 320, kH = 240;
constexpr TViewport kViewport{kW, kH};
constexpr T3DPoint kLo{0, 0, 0}, kHi{10, 20, 5};

struct Face {
  int r, g, b;
  std::array<T3DPoint, 4> corners;
};

// The box's faces, each in a colour with a zero channel (lighting scales the
// others but keeps a zero at zero).
const Face kFaces[] = {
    {0, 0, 255, {{{0, 0, 5}, {10, 0, 5}, {10, 20, 5}, {0, 20, 5}}}},      // top
    {255, 0, 0, {{{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {0, 0, 5}}}},        // south
    {0, 255, 0, {{{0, 20, 0}, {10, 20, 0}, {10, 20, 5}, {0, 20, 5}}}},    // north
    {255, 0, 255, {{{10, 0, 0}, {10, 20, 0}, {10, 20, 5}, {10, 0, 5}}}},  // east
    {0, 255, 255, {{{0, 0, 0}, {0, 20, 0}, {0, 20, 5}, {0, 0, 5}}}},      // west
};

bool HasFaceColour(const std::array<uint8_t, 4>& p, const Face& f) {
  return (p[0] > 0) == (f.r > 0) && (p[1] > 0) == (f.g > 0) && (p[2] > 0) == (f.b > 0);
}

TEST(CameraPicture, OpenGLHoldsTheCamerasMatrices) {
  test::OsMesaContext gl(kW, kH);
  ASSERT_TRUE(gl.ok());
  const TSceneMap map{5, 10, 10};
  TViewCamera moved = TViewCamera::Design(map, {30, 10, 60});
  moved.Pan(20, 7, kViewport);
  moved.ZoomAt(50, 60, 1.3, kViewport);
  TViewCamera iso = TViewCamera::Named(map, TNamedView::Isometric);
  iso.Fit(kLo, kHi, kViewport, 0.1);
  for (const TViewCamera& cam : {TViewCamera::Design(map, {20, 0, -45}), moved, iso}) {
    TViewInput in{map, {}, kW, kH, {}};
    in.view = cam;
    RenderScene(in, nullptr);
    GLdouble mv[16], pr[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    const TMatrix4 cmv = cam.ModelViewMatrix(), cpr = cam.ProjectionMatrix(kViewport);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(mv[i], static_cast<double>(static_cast<float>(cmv[i]))) << i;
      EXPECT_EQ(pr[i], static_cast<double>(static_cast<float>(cpr[i]))) << i;
    }
  }
}

// Each named view, fitted: a few pixels inside each corner of a face the
// view looks at, the face's colour; a few pixels outside the box, another.
TEST(CameraPicture, NamedViewsShowTheFacesWhereProjectPutsThem) {
  test::OsMesaContext gl(kW, kH);
  ASSERT_TRUE(gl.ok());
  T3DEntData m;
  for (const Face& f : kFaces) {
    const auto& c = f.corners;
    m.AddFace4(f.r, f.g, f.b, c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z, c[2].x, c[2].y, c[2].z,
               c[3].x, c[3].y, c[3].z);
  }
  const TSceneMap map{5, 10, 10};
  const TModelArrays arrays = BuildModelArrays(m, map);
  struct Case {
    TNamedView view;
    std::vector<int> faces;  // indices into kFaces that it looks at
  } cases[] = {{TNamedView::Plan, {0}},  {TNamedView::South, {1}}, {TNamedView::North, {2}},
               {TNamedView::East, {3}},  {TNamedView::West, {4}},  {TNamedView::Isometric, {0, 1, 3}}};
  for (const Case& c : cases) {
    TViewCamera cam = TViewCamera::Named(map, c.view);
    cam.Fit(kLo, kHi, kViewport, 0.1);
    TViewInput in{map, {}, kW, kH, {}};
    in.view = cam;
    RenderScene(in, &arrays);
    for (const int fi : c.faces) {
      const Face& f = kFaces[fi];
      TScreenPoint centre{};
      std::array<TScreenPoint, 4> s;
      for (int i = 0; i < 4; ++i) {
        s[i] = cam.Project(f.corners[i], kViewport);
        centre.x += s[i].x / 4;
        centre.y += s[i].y / 4;
      }
      for (const TScreenPoint& p : s) {
        // 4 pixels along the way from the corner to the face's centre.
        const double len = std::hypot(centre.x - p.x, centre.y - p.y);
        const double x = p.x + 4 * (centre.x - p.x) / len, y = p.y + 4 * (centre.y - p.y) / len;
        const auto px = gl.Pixel(static_cast<int>(x), kH - 1 - static_cast<int>(y));
        EXPECT_TRUE(HasFaceColour(px, f)) << "view " << static_cast<int>(c.view) << " face " << fi << " at "
                                          << x << "," << y;
      }
    }
    // Outside the box's picture: left of and above its leftmost corner (off
    // the axes, which run along the ground from the box's middle).
    double left = kW;
    double leftY = 0;
    for (int i = 0; i < 8; ++i) {
      const TScreenPoint p = cam.Project({(i & 1) ? kHi.x : kLo.x, (i & 2) ? kHi.y : kLo.y,
                                          (i & 4) ? kHi.z : kLo.z}, kViewport);
      if (p.x < left) left = p.x, leftY = p.y;
    }
    const auto outside = gl.Pixel(static_cast<int>(left) - 4, kH - 1 - static_cast<int>(leftY - 4));
    for (const Face& f : kFaces) EXPECT_FALSE(HasFaceColour(outside, f)) << static_cast<int>(c.view);
  }
}

}  // namespace
}  // namespace vilk
