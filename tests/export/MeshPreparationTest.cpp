// The mesh preparation of the layered outputs: every index leads back to
// the store's corner, under each welding scope and each need.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "export/MeshPreparation.h"

namespace vilk {
namespace {

using W = MeshNeeds::Weld;

// Layer 0: a red triangle and a red line sharing a corner, a blue planar
// quadrilateral sharing a corner with the triangle; layer 1: a bent
// quadrilateral and a degenerate triangle (corners on one line).
void Fill(T3DEntData& m) {
  m.curLay = 0;
  m.AddFace3(255, 0, 0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  m.AddLine(255, 0, 0, {0, 0, 0}, {5, 5, 5});
  m.AddFace4(0, 0, 255, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0});
  m.curLay = 1;
  m.AddFace4(0, 0, 255, {1, 0, 0}, {2, 0, 0}, {2, 1, 1}, {1, 1, 0});
  m.AddFace3(0, 0, 255, {0, 0, 0}, {1, 1, 1}, {2, 2, 2});
}

struct Prepared {
  // Per group: its faces' corners (face after face) and its lines' ends,
  // looked up in their positions.
  std::vector<std::vector<T3DPoint>> faces, lines;
  std::vector<std::vector<uint8_t>> sizes;
  std::vector<std::vector<Float3>> normals;  // per face
  std::vector<size_t> position_counts;       // per layer, each set's size in order
  MeshStatus status{};
};

// `per_group`: through ForEachGroupMesh.
Prepared Prepare(const T3DEntData& m, const MeshNeeds& needs, double q = 1, bool per_group = false) {
  const LayerGroups t = GroupByLayerAndColour(m);
  Prepared p;
  const auto at = [&](const MeshPositions& s, uint32_t i) {
    if (!needs.floats) return s.points.at(i);
    const Float3& f = s.floats.at(i);
    return T3DPoint{f[0], f[1], f[2]};
  };
  const auto each = per_group ? ForEachGroupMesh : ForEachLayerMesh;
  p.status = each(m, t, needs, q, LayeredCentre(m, t, q), [&](const LayerMesh& l) {
    for (const MeshPositions& s : l.positions) p.position_counts.push_back(s.size());
    for (const GroupMesh& g : l.groups) {
      p.faces.emplace_back();
      p.lines.emplace_back();
      for (const uint32_t i : g.faces) p.faces.back().push_back(at(l.positions[g.face_positions], i));
      for (const uint32_t i : g.lines) p.lines.back().push_back(at(l.positions[g.line_positions], i));
      p.sizes.push_back(g.face_sizes);
      p.normals.emplace_back();
      for (const uint32_t n : g.face_normal) p.normals.back().push_back(g.normals.at(n));
      EXPECT_EQ(g.FaceCount(), g.face_normal.empty() ? g.FaceCount() : g.face_normal.size());
    }
    return true;
  });
  return p;
}

bool Same(const std::vector<T3DPoint>& a, const std::vector<T3DPoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  return true;
}

TEST(MeshPreparation, EveryIndexLeadsToItsCornerUnderEachWeldingScope) {
  T3DEntData m;
  Fill(m);
  const std::vector<T3DPoint> red_tri{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<T3DPoint> blue_split{{1, 0, 0}, {2, 0, 0}, {2, 1, 0},
                                         {1, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  const struct {
    W weld;
    std::vector<size_t> sets;  // sizes of the position sets, layer after layer
  } cases[] = {
      {W::kPrimitive, {3, 2, 4, 0, 7, 0}},  // faces and lines apart
      {W::kGroup, {4, 4, 7}},               // the red line's start is the triangle's corner
      {W::kLayer, {7, 7}},
  };
  for (const auto& c : cases) {
    const Prepared p = Prepare(m, {c.weld, false, false, false, false});
    ASSERT_EQ(p.status, MeshStatus::kDone);
    EXPECT_EQ(p.position_counts, c.sets) << int(c.weld);
    ASSERT_EQ(p.faces.size(), 3u);
    EXPECT_TRUE(Same(p.faces[0], red_tri));
    EXPECT_TRUE(Same(p.lines[0], {{0, 0, 0}, {5, 5, 5}}));
    EXPECT_TRUE(Same(p.faces[1], blue_split));
    EXPECT_TRUE(p.sizes[0].empty());
  }
}

TEST(MeshPreparation, PlanarQuadsKeptBentOnesSplitNormalsAndYUp) {
  T3DEntData m;
  Fill(m);
  const Prepared p = Prepare(m, {W::kGroup, true, false, true, true});
  ASSERT_EQ(p.status, MeshStatus::kDone);
  // Y up: (x, y, z) -> (x, z, -y).
  EXPECT_TRUE(Same(p.faces[1], {{1, 0, 0}, {2, 0, 0}, {2, 0, -1}, {1, 0, -1}}));
  EXPECT_EQ(p.sizes[1], (std::vector<uint8_t>{4}));
  EXPECT_EQ(p.sizes[2], (std::vector<uint8_t>{3, 3, 3}));  // bent quad, degenerate triangle
  EXPECT_EQ(p.faces[2].size(), 9u);
  // Upward faces point along +Y now; a face without a direction gets the
  // default 0 0 1, turned too.
  EXPECT_EQ(p.normals[0], (std::vector<Float3>{{0, 1, 0}}));
  ASSERT_EQ(p.normals[2].size(), 3u);
  EXPECT_EQ(p.normals[2][2], (Float3{0, 1, 0}));
  const Float3 bent = p.normals[2][1];  // p1 p3 p4 of the bent quad leans
  EXPECT_NEAR(std::hypot(bent[0], bent[1], bent[2]), 1, 1e-6);
  EXPECT_NE(bent, (Float3{0, 1, 0}));
}

TEST(MeshPreparation, FloatsAboutTheCentreAndTheirFailures) {
  T3DEntData m;
  Fill(m);
  // Box (0..5)^3 times 2: centre (5, 5, 5).
  const Prepared p = Prepare(m, {W::kPrimitive, false, true, false, false}, 2);
  ASSERT_EQ(p.status, MeshStatus::kDone);
  EXPECT_TRUE(Same(p.lines[0], {{-5, -5, -5}, {5, 5, 5}}));
  EXPECT_EQ(Prepare(m, {W::kPrimitive, false, true, false, false}, 1e300).status,
            MeshStatus::kTooLarge);
  const LayerGroups t = GroupByLayerAndColour(m);
  int calls = 0;
  EXPECT_EQ(ForEachLayerMesh(m, t, {}, 1, {}, [&](const LayerMesh&) { return ++calls > 5; }),
            MeshStatus::kStopped);
  EXPECT_EQ(calls, 1);
}

// A group at a time: the same corners, each group with its own sets (the
// layer's sets one after another), with every need.
TEST(MeshPreparation, AGroupAtATimeAsInItsLayer) {
  T3DEntData m;
  Fill(m);
  for (const W weld : {W::kPrimitive, W::kGroup})
    for (const bool floats : {false, true}) {
      const MeshNeeds needs{weld, true, floats, true, true};
      const Prepared layers = Prepare(m, needs, 2), groups = Prepare(m, needs, 2, true);
      ASSERT_EQ(groups.status, MeshStatus::kDone);
      EXPECT_EQ(groups.position_counts, layers.position_counts);
      ASSERT_EQ(groups.faces.size(), 3u);
      for (size_t g = 0; g < 3; ++g) {
        EXPECT_TRUE(Same(groups.faces[g], layers.faces[g])) << g;
        EXPECT_TRUE(Same(groups.lines[g], layers.lines[g])) << g;
        EXPECT_EQ(groups.sizes[g], layers.sizes[g]);
        EXPECT_EQ(groups.normals[g], layers.normals[g]);
      }
    }
  const LayerGroups t = GroupByLayerAndColour(m);
  int calls = 0;
  EXPECT_EQ(ForEachGroupMesh(m, t, {W::kGroup}, 1, {}, [&](const LayerMesh& l) {
              EXPECT_EQ(l.groups.size(), 1u);
              return ++calls < 2;
            }),
            MeshStatus::kStopped);
  EXPECT_EQ(calls, 2);
  // A layer's weld spans its groups: no group can go alone.
  EXPECT_THROW(ForEachGroupMesh(m, t, {W::kLayer}, 1, {}, [](const LayerMesh&) { return true; }),
               std::invalid_argument);
}

}  // namespace
}  // namespace vilk
