// The renderer drawn off-screen through OSMesa: pixels at known places.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ImmediateModel.h"
#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"
#include "support/OsMesaContext.h"
#include "support/TestSupport.h"
#include "view/Renderer.h"

namespace vilk {
namespace {

using Rgba = std::array<uint8_t, 4>;

constexpr int kW = 320, kH = 240;

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok()) << "no OSMesa context";
  }

  // One frame is the whole picture: nothing of the frame before carries over.
  void Draw(const TViewInput& in, const TModelArrays* arrays) { RenderScene(in, arrays); }

  // The same frame with the model drawn item by item: the reference.
  void DrawReference(const TViewInput& in, const T3DEntData& m) {
    RenderSceneWith(in, [&] { test::DrawModelImmediate(m, in.map); });
  }

  // Window position of a model point under the matrices the last frame set.
  static std::array<int, 2> Project(const TSceneMap& map, double x, double y, double z) {
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    TSceneVec s;
    map.ToScene(s, x, y, z);
    GLdouble wx, wy, wz;
    gluProject(s[0], s[1], s[2], mv, pr, vp, &wx, &wy, &wz);
    return {static_cast<int>(wx), static_cast<int>(wy)};
  }

  // True when some pixel within 2 of (x, y) passes `pred`.
  template <class Pred>
  bool Near(std::array<int, 2> at, Pred pred) const {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = at[0] + dx, y = at[1] + dy;
        if (x >= 0 && y >= 0 && x < kW && y < kH && pred(gl_.Pixel(x, y))) return true;
      }
    }
    return false;
  }

  static bool IsBackground(const Rgba& p) {
    return p[0] >= 127 && p[0] <= 128 && p[1] == p[0] && p[2] == p[0];
  }

  test::OsMesaContext gl_{kW, kH};
};

TEST_F(Render, VmaxZeroDrawsTheBackgroundOnly) {
  T3DEntData m;
  m.AddFace3(255, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  const TModelArrays a = BuildModelArrays(m, {0, 0, 1});  // arrays of some usable extent
  Draw({{0, 0, 0}, {}, kW, kH, {}}, &a);
  const auto frame = gl_.Frame();
  for (size_t i = 0; i < frame.size(); i += 4) {
    ASSERT_TRUE(IsBackground({frame[i], frame[i + 1], frame[i + 2], frame[i + 3]})) << i / 4;
  }
}

TEST_F(Render, EmptyModelShowsAxesAndGround) {
  const TSceneMap map{0, 0, 1000};
  Draw({map, {}, kW, kH, {}}, nullptr);
  EXPECT_TRUE(IsBackground(gl_.Pixel(2, kH - 3)));  // above the horizon
  EXPECT_TRUE(IsBackground(gl_.Pixel(kW - 3, kH - 3)));
  // Half-transparent white over grey: lighter, still neutral.
  const Rgba ground = gl_.Pixel(Project(map, -800, 700, 0)[0], Project(map, -800, 700, 0)[1]);
  EXPECT_GT(ground[0], 140);
  EXPECT_EQ(ground[0], ground[1]);
  EXPECT_EQ(ground[1], ground[2]);
  EXPECT_TRUE(Near(Project(map, 700, 0, 0), [](const Rgba& p) {
    return p[0] > 100 && p[1] < 40 && p[2] < 40;
  })) << "red X axis";
  EXPECT_TRUE(Near(Project(map, 0, 700, 0), [](const Rgba& p) {
    return p[1] > 100 && p[0] < 40 && p[2] < 40;
  })) << "green Y axis";
  EXPECT_TRUE(Near(Project(map, 0, 0, 700), [](const Rgba& p) {
    return p[2] > 100 && p[0] < 40 && p[1] < 40;
  })) << "blue Z axis";
}

TEST_F(Render, FaceInItsColourAboveTheGround) {
  T3DEntData m;
  m.AddFace4(0, 0, 255, -500, -500, 250, 500, -500, 250, 500, 500, 250, -500, 500, 250);
  const TSceneMap map{0, 0, 1000};
  const TModelArrays a = BuildModelArrays(m, map);
  Draw({map, {20, 30, -45}, kW, kH, {}}, &a);  // from above
  const auto c = Project(map, 100, 100, 250);
  const Rgba p = gl_.Pixel(c[0], c[1]);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 0);
  EXPECT_GT(p[2], 60);
  // Outside the face, the ground keeps its neutral tint.
  const auto g = Project(map, -1300, 1300, 0);
  const Rgba q = gl_.Pixel(g[0], g[1]);
  EXPECT_EQ(q[0], q[2]);
  EXPECT_GT(q[0], 140);
}

// A floor at height 0 lies in the ground square's plane: the floor must win
// everywhere, from above and from below, or the ground's white shows through
// in stripes that move with the camera.
TEST_F(Render, FaceOnTheGroundShowsItsOwnColourEverywhere) {
  T3DEntData m;
  m.AddFace4(255, 0, 0, -700, -600, 0, 800, -650, 0, 750, 700, 0, -650, 800, 0);
  m.AddFace3(255, 0, 0, -900, 900, 0, -950, -950, 0, -750, 950, 0);
  const TSceneMap map{0, 0, 1000};
  const TCamera cameras[] = {{20, 0, -45}, {20, 3, 10}, {35, 1, 137}, {12, 25, -200}, {20, -4, 80}};
  for (const TCamera& camera : cameras) {
    for (const bool arrays : {false, true}) {
      const TViewInput in{map, camera, kW, kH, {}};
      const TModelArrays a = BuildModelArrays(m, map);
      if (arrays) {
        Draw(in, &a);
      } else {
        DrawReference(in, m);
      }
      const auto frame = gl_.Frame();
      size_t red = 0, washed = 0;
      for (size_t i = 0; i < frame.size(); i += 4) {
        const int r = frame[i], g = frame[i + 1], b = frame[i + 2];
        if (g == 0 && b == 0 && r > 0) ++red;
        // Red under half-transparent white: every channel lifted.
        if (r > g + 40 && g > 0 && g == b) ++washed;
      }
      EXPECT_GT(red, 500u) << camera.trackBar1 << "," << camera.trackBar2 << "," << camera.trackBar3;
      EXPECT_EQ(washed, 0u) << camera.trackBar1 << "," << camera.trackBar2 << ","
                            << camera.trackBar3 << (arrays ? " arrays" : " immediate");
    }
  }
}

// The lights stand where the matrix they are given puts them: by default the
// frame's own camera's, and another camera's matrix lights the same view
// otherwise (as the previous frame's matrix once did after a turn).
TEST_F(Render, LightsFollowTheMatrixTheyAreGiven) {
  T3DEntData m;
  m.AddFace4(200, 200, 200, -800, -800, 100, 800, -800, 100, 800, 800, 100, -800, 800, 100);
  const TViewInput in{{0, 0, 1000}, {20, 8, -45}, kW, kH, {}};
  const TModelArrays a = BuildModelArrays(m, in.map);
  RenderScene(in, &a);
  const auto steady = gl_.Frame();
  RenderScene(in, &a, {in.Camera().ModelViewMatrix()});
  EXPECT_EQ(gl_.Frame(), steady);
  RenderScene(in, &a, {TViewCamera::Design(in.map, {20, 8, 135}).ModelViewMatrix()});
  EXPECT_NE(gl_.Frame(), steady);
  RenderScene(in, &a);
  EXPECT_EQ(gl_.Frame(), steady) << "nothing carried over from the frame before";
}

TEST_F(Render, ArraysGiveTheImmediateModePicture) {
  T3DEntData m;
  m.AddLine(255, 255, 0, -900, -900, 0, -900, -900, 900);
  m.AddFace3(200, 30, 30, -500, -500, 0, 500, -500, 0, 0, 0, 800);
  m.AddFace4(30, 200, 30, -500, 500, 0, 500, 500, 0, 500, 500, 600, -500, 500, 600);
  m.AddLine(0, 255, 255, -900, 900, 0, 900, 900, 900);
  m.AddFace4(40, 40, 220, 600, -600, 300, 900, -600, 300, 900, 600, 300, 600, 600, 300);
  const TViewInput in{{0, 0, 1000}, {25, 8, -30}, kW, kH, {}};
  DrawReference(in, m);
  const auto immediate = gl_.Frame();
  const auto arrays = BuildModelArrays(m, in.map);
  Draw(in, &arrays);
  const auto fromArrays = gl_.Frame();
  size_t differing = 0, drawn = 0;
  for (size_t i = 0; i < immediate.size(); i += 4) {
    if (!IsBackground({immediate[i], immediate[i + 1], immediate[i + 2], 0})) ++drawn;
    for (size_t k = 0; k < 3; ++k) {
      if (std::abs(immediate[i + k] - fromArrays[i + k]) > 1) {
        ++differing;
        break;
      }
    }
  }
  EXPECT_GT(drawn, 5000u);
  EXPECT_LE(differing, 10u) << "of " << drawn << " drawn pixels";
}

TEST_F(Render, ExampleHouseDrawsInsideTheFrame) {
  const auto file = test::SourcePath("examples/house/JWC_TEMP.TXT");
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(file));
  T3DEntData m;
  TConverter conv(jg, m);
  conv.Make3DData(jg.DrawingScale(), {.metres = false});  // coded in mm
  ASSERT_GT(m.enN, 0);
  const TSceneMap map{conv.xcen, conv.ycen, conv.vmax};
  const TModelArrays a = BuildModelArrays(m, map);
  Draw({map, {}, kW, kH, {}}, &a);
  const auto frame = gl_.Frame();
  size_t coloured = 0;
  for (size_t i = 0; i < frame.size(); i += 4) {
    const int r = frame[i], g = frame[i + 1], b = frame[i + 2];
    if (std::max({r, g, b}) - std::min({r, g, b}) > 30) ++coloured;
  }
  EXPECT_GT(coloured, 500u);
  EXPECT_TRUE(IsBackground(gl_.Pixel(1, kH - 2)));  // sky
}

// An added surface under the lines that outline and cross it, seen at a
// slant: the lines keep their own colour along their whole length instead of
// breaking up where the face's depth ties theirs.
TEST_F(Render, LinesStayOnTopOfAddedSurfaces) {
  T3DEntData m;
  for (int i = -4; i < 4; ++i) {
    m.AddLine(255, 255, 0, -800, 100 + 200.0 * i, 0, 800, 100 + 200.0 * i, 1200);
  }
  m.AddSurface4(200, 200, 255, {-800, -900, 0}, {800, -900, 1200}, {800, 900, 1200}, {-800, 900, 0});
  const TSceneMap map{0, 0, 1000};
  const TModelArrays a = BuildModelArrays(m, map);
  ASSERT_TRUE(a.addedSurfaces);
  for (const TCamera& camera : {TCamera{20, 5, -45}, TCamera{25, 12, 30}, TCamera{18, 2, -100}}) {
    Draw({map, camera, kW, kH, {}}, &a);
    int onLine = 0, samples = 0;
    for (int i = -4; i < 4; ++i) {
      for (int k = 1; k < 20; ++k) {
        const double t = k / 20.0;
        const auto at = Project(map, -800 + 1600 * t, 100 + 200.0 * i, 1200 * t);
        ++samples;
        if (Near(at, [](const Rgba& p) { return p[2] < p[0] / 2 && p[0] > 60 && p[1] > 60; })) ++onLine;
      }
    }
    EXPECT_EQ(onLine, samples) << camera.trackBar1 << "," << camera.trackBar2 << "," << camera.trackBar3;
  }
}

// With surfaces the house's walls, posts and slab sides are filled in: they
// cover clearly more of the view than the outlines alone (the pixels where
// the model changes the frame of an empty scene).
TEST_F(Render, ExampleHouseWithSurfacesCoversClearlyMore) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(test::SourcePath("examples/house/JWC_TEMP.TXT")));
  const auto covered = [&](bool surfaces) {
    T3DEntData m;
    TConverter conv(jg, m);
    conv.Make3DData(jg.DrawingScale(), {.metres = false, .surfaces = surfaces});
    const TViewInput in{{conv.xcen, conv.ycen, conv.vmax}, {}, kW, kH, {}};
    const TModelArrays a = BuildModelArrays(m, in.map);
    EXPECT_EQ(a.addedSurfaces, surfaces);
    Draw(in, nullptr);
    const auto empty = gl_.Frame();
    Draw(in, &a);
    const auto frame = gl_.Frame();
    size_t n = 0;
    for (size_t i = 0; i < frame.size(); i += 4) {
      if (frame[i] != empty[i] || frame[i + 1] != empty[i + 1] || frame[i + 2] != empty[i + 2]) ++n;
    }
    return n;
  };
  const size_t outlines = covered(false), filled = covered(true);
  EXPECT_GT(filled, outlines * 3 / 2) << outlines << " pixels without surfaces, " << filled << " with";
}

// The house from above with its roofs hidden (1階/屋根 key 0x09, 2階/屋根
// key 0x12): what lay under them shows, and no pixel that no roof drew
// changes, lines of the other layers included.
TEST_F(Render, HiddenRoofsUncoverWhatLayBelowAndChangeNothingElse) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(test::SourcePath("examples/house/JWC_TEMP.TXT")));
  T3DEntData m;
  TConverter conv(jg, m);
  conv.Make3DData(jg.DrawingScale(), {.metres = false});
  TViewInput in{{conv.xcen, conv.ycen, conv.vmax}, {16, 25, -30}, kW, kH, {}};
  const TModelArrays a = BuildModelArrays(m, in.map);
  const auto frame = [&](const TLayerSet& hidden) {
    in.hidden = hidden;
    Draw(in, &a);
    return gl_.Frame();
  };
  TLayerSet roofs;
  roofs.set(0x09).set(0x12);
  const auto all = frame({});
  const auto withoutRoofs = frame(roofs);
  const auto onlyRoofs = frame(~roofs);
  const auto nothing = frame(TLayerSet().set());
  const auto differ = [](const std::vector<uint8_t>& x, const std::vector<uint8_t>& y, size_t i) {
    return x[i] != y[i] || x[i + 1] != y[i + 1] || x[i + 2] != y[i + 2];
  };
  size_t uncovered = 0, showingBelow = 0, strays = 0;
  for (size_t i = 0; i < all.size(); i += 4) {
    if (!differ(all, withoutRoofs, i)) continue;
    if (!differ(onlyRoofs, nothing, i)) {
      ++strays;
      continue;
    }
    ++uncovered;
    if (differ(withoutRoofs, nothing, i)) ++showingBelow;
  }
  EXPECT_GT(uncovered, 1000u);
  EXPECT_GT(showingBelow, 500u) << "floors and walls under the roofs";
  EXPECT_EQ(strays, 0u);
}

}  // namespace
}  // namespace vilk
