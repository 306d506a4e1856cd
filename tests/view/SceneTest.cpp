/*
 * Checks the arithmetic between model and screen on numbers small enough to work out by hand, with
 * no GL context. The first tests take single steps: model point to scene point, camera settings to
 * eye point, three corners to a normal. The later ones build vertex arrays from small models, and
 * from hand-written runs, and check which vertices, normals and runs come out. Expected indices
 * count vertices in store order, so adding or moving an item in a model shifts every index after
 * it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "view/ModelArrays.h"
#include "camera/Scene.h"

namespace vilk {
namespace {

// The scene takes its axes in the order model y, height, model x. Plan coordinates are taken from
// the centre and divided by vmax, (1000 - 500) / 1000 = 0.5 and (2000 - 1000) / 1000 = 1; height
// is divided by vmax and lowered by a half.
TEST(Scene, MapsModelAxesOntoSceneAxes) {
  // Plan bounds 2000 x 1000 give vmax 1000: the plan fits in +-1.
  const TSceneMap map{1000, 500, 1000};
  TSceneVec v;
  ASSERT_TRUE(map.ToScene(v, 2000, 1000, 0));
  EXPECT_FLOAT_EQ(v[0], 0.5f);   // model y
  EXPECT_FLOAT_EQ(v[1], -0.5f);  // height 0
  EXPECT_FLOAT_EQ(v[2], 1.0f);   // model x
  ASSERT_TRUE(map.ToScene(v, 1000, 500, 500));
  EXPECT_FLOAT_EQ(v[1], 0.0f);   // the scene origin is half vmax up
}

TEST(Scene, UnusableExtentAndOverflowAreRejected) {
  EXPECT_FALSE((TSceneMap{0, 0, 0}.Usable()));
  EXPECT_FALSE((TSceneMap{0, 0, -1}.Usable()));
  EXPECT_FALSE((TSceneMap{0, 0, std::numeric_limits<double>::infinity()}.Usable()));
  EXPECT_FALSE((TSceneMap{0, 0, std::numeric_limits<double>::quiet_NaN()}.Usable()));
  // Positive and finite, so usable as an extent, yet 1 / 1e-300 is far beyond the largest float.
  // ToScene has to report this by its result, as Usable cannot foresee it.
  const TSceneMap tiny{0, 0, 1e-300};
  ASSERT_TRUE(tiny.Usable());
  TSceneVec v;
  EXPECT_FALSE(tiny.ToScene(v, 1, 0, 0));  // finite double, infinite single
}

// The first two settings count in tenths and the third in degrees: x = a/10 * sin(c), y = b/10, z
// = a/10 * cos(c). So {200, 100, 90} gives 20, 10, 0. The tolerance is needed because the sine of
// a full turn is not exactly zero in doubles.
TEST(Scene, EyeFollowsTheTrackBars) {
  struct Case {
    TCamera cam;
    double x, y, z;
  } cases[] = {
      {{20, 0, -45}, -std::sqrt(2.0), 0, std::sqrt(2.0)},
      {{20, 0, 0}, 0, 0, 2},
      {{20, 0, 360}, 0, 0, 2},
      {{20, 0, -360}, 0, 0, 2},
      {{20, 0, 180}, 0, 0, -2},  // model -x side
      {{200, 100, 90}, 20, 10, 0},
  };
  for (const auto& c : cases) {
    const auto e = EyePoint(c.cam);
    EXPECT_NEAR(e[0], c.x, 1e-12) << c.cam.trackBar3;
    EXPECT_NEAR(e[1], c.y, 1e-12);
    EXPECT_NEAR(e[2], c.z, 1e-12);
  }
}

TEST(Scene, FaceNormalSingle) {
  // The edges' cross product is (0, 0, 6), scaled to length 1.
  auto n = FaceNormalSingle({0, 0, 0}, {2, 0, 0}, {0, 3, 0});
  EXPECT_FLOAT_EQ(n[0], 0);
  EXPECT_FLOAT_EQ(n[1], 0);
  EXPECT_FLOAT_EQ(n[2], 1);
  // Collinear first corners: the tiny cross product stays as it is.
  n = FaceNormalSingle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
  EXPECT_EQ(n, (TSceneVec{0, 0, 0}));
  n = FaceNormalSingle({0, 0, 0}, {1e-4f, 0, 0}, {0, 1e-4f, 0});  // |cross| 1e-8
  EXPECT_FLOAT_EQ(n[2], 1e-8f);
}

TEST(ModelArrays, KeepStoreOrderAndTheNormalsItemByItemDrawingGives) {
  T3DEntData m;
  m.AddLine(1, 2, 3, 0, 0, 0, 1, 0, 0);                      // before any face
  m.AddFace3(10, 20, 30, 0, 0, 0, 1, 0, 0, 0, 1, 0);         // flat: normal scene +Y
  m.AddLine(4, 5, 6, 0, 0, 0, 0, 1, 0);                      // inherits +Y
  m.AddFace4(7, 8, 9, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0);   // upright at x = 0
  m.AddLine(255, 0, 0, 0, 0, 1, 0, 1, 1);                    // inherits the wall's
  const TSceneMap map{0, 0, 1};
  const auto a = BuildModelArrays(m, map);

  ASSERT_EQ(a.VertexCount(), 2 + 3 + 2 + 6 + 2);
  ASSERT_EQ(a.runs.size(), 5u);
  EXPECT_EQ(a.runs[0].kind, TModelArrays::RunKind::Lines);
  EXPECT_EQ(a.runs[1].kind, TModelArrays::RunKind::Triangles);
  EXPECT_EQ(a.runs[3].first, 7);
  EXPECT_EQ(a.runs[3].count, 6);

  auto normal = [&](int v) { return TSceneVec{a.normals[3 * v], a.normals[3 * v + 1], a.normals[3 * v + 2]}; };
  // With no face before it, a line takes the ground's normal.
  EXPECT_EQ(normal(0), GroundNormal(map));
  EXPECT_EQ(GroundNormal(map), (TSceneVec{0, 1, 0}));
  const TSceneVec faceN = normal(2);
  EXPECT_EQ(normal(5), faceN);
  EXPECT_EQ(normal(6), faceN);
  const TSceneVec wallN = normal(7);
  EXPECT_NE(wallN, faceN);
  EXPECT_EQ(normal(13), wallN);
  EXPECT_EQ(normal(14), wallN);
  // The quadrilateral as the fan 1-2-3, 1-3-4 of its corners.
  TSceneVec c4;
  map.ToScene(c4, 0, 1, 0);
  EXPECT_EQ((TSceneVec{a.positions[3 * 12], a.positions[3 * 12 + 1], a.positions[3 * 12 + 2]}), c4);
  // Colour as the material: component / 255, alpha 0.
  EXPECT_FLOAT_EQ(a.colours[4 * 13 + 0], 255.0f / 255.0f);
  EXPECT_FLOAT_EQ(a.colours[4 * 2 + 1], 20.0f / 255.0f);
  EXPECT_EQ(a.colours[4 * 2 + 3], 0.0f);
}

TEST(ModelArrays, RunsHoldOneLayerAndLinesKeepTheNormalOfAnyLayersFace) {
  T3DEntData m;
  m.curLay = 0x12;
  m.AddFace3(1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1);  // upright
  m.curLay = 0x03;
  m.AddLine(1, 1, 1, 0, 0, 0, 1, 0, 0);
  m.AddLine(1, 1, 1, 0, 0, 0, 0, 1, 0);
  m.curLay = 0x12;
  m.AddLine(1, 1, 1, 0, 0, 0, 0, 0, 1);
  m.AddFace3(1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  const auto a = BuildModelArrays(m, {0, 0, 1});
  struct Want {
    TModelArrays::RunKind kind;
    uint8_t layer;
    int32_t first, count;
  };
  using K = TModelArrays::RunKind;
  // A change of kind or layer starts a new run: the two lines of layer 0x03 share one of four
  // vertices, while the next line, in layer 0x12, opens its own.
  const Want want[] = {{K::Triangles, 0x12, 0, 3}, {K::Lines, 0x03, 3, 4}, {K::Lines, 0x12, 7, 2},
                       {K::Triangles, 0x12, 9, 3}};
  ASSERT_EQ(a.runs.size(), std::size(want));
  for (size_t i = 0; i < a.runs.size(); ++i) {
    EXPECT_EQ(a.runs[i].kind, want[i].kind) << i;
    EXPECT_EQ(a.runs[i].layer, want[i].layer) << i;
    EXPECT_EQ(a.runs[i].first, want[i].first) << i;
    EXPECT_EQ(a.runs[i].count, want[i].count) << i;
  }
  // Layer 0x03's lines carry the face of layer 0x12 before them.
  for (int v = 3; v < 7; ++v) EXPECT_EQ(a.normals[3 * v], a.normals[0]) << v;
  // Without this the loop above would also pass on the ground's normal, whose x component is 0.
  EXPECT_NE(a.normals[0], 0.0f);
}

TEST(ModelArrays, ShownStretchesSkipHiddenLayersAndMergeNeighbours) {
  using K = TModelArrays::RunKind;
  TModelArrays a;
  // Each run starts where the one before it ends, so neighbours of one kind can merge across
  // layers: with nothing hidden, the triangles at 6, 9 and 15 become one stretch of 12.
  a.runs = {{K::Lines, 1, 0, 2},     {K::Lines, 2, 2, 4},     {K::Triangles, 2, 6, 3},
            {K::Triangles, 3, 9, 6}, {K::Triangles, 1, 15, 3}, {K::Lines, 3, 18, 2}};
  struct Case {
    std::vector<int> hidden;
    std::vector<std::array<int32_t, 3>> want;  // kind (0 lines), first, count
  };
  const Case cases[] = {
      {{}, {{0, 0, 6}, {1, 6, 12}, {0, 18, 2}}},
      {{2}, {{0, 0, 2}, {1, 9, 9}, {0, 18, 2}}},
      {{3}, {{0, 0, 6}, {1, 6, 3}, {1, 15, 3}}},  // not contiguous: two calls
      {{1, 2, 3}, {}},
      {{7}, {{0, 0, 6}, {1, 6, 12}, {0, 18, 2}}},
  };
  for (const Case& c : cases) {
    TLayerSet hidden;
    for (int l : c.hidden) hidden.set(l);
    std::vector<std::array<int32_t, 3>> got;
    ForEachShownStretch(a, hidden, [&](K kind, int32_t first, int32_t count) {
      got.push_back({kind == K::Lines ? 0 : 1, first, count});
    });
    // A bitset prints its highest bit first, so the tail of the string shows the lowest layers,
    // the ones used here.
    EXPECT_EQ(got, c.want) << hidden.to_string().substr(248);
  }
}

TEST(ModelArrays, SkipBadEntriesAndUnusableExtent) {
  T3DEntData m;
  m.AddLine(1, 2, 3, 0, 0, 0, 1, 0, 0);
  m.AddFace3(1, 2, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  m.en[0].en = 99;  // out of range
  m.en[1].et = static_cast<ItemKind>(7);  // no such kind
  EXPECT_EQ(BuildModelArrays(m, {0, 0, 1}).VertexCount(), 0);

  T3DEntData ok;
  ok.AddLine(1, 2, 3, 0, 0, 0, 1, 0, 0);
  ok.AddLine(1, 2, 3, 0, 0, 0, std::numeric_limits<double>::infinity(), 0, 0);
  // One infinite end drops the whole line, not just that vertex, which would leave the pairs after
  // it out of step.
  EXPECT_EQ(BuildModelArrays(ok, {0, 0, 1}).VertexCount(), 2);
  EXPECT_EQ(BuildModelArrays(ok, {0, 0, 0}).VertexCount(), 0);
}

}  // namespace
}  // namespace vilk
