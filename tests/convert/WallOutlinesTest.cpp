// Walls that close an outline face out of it: small plans with the walls
// drawn either way round, and the example house.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "convert/CodeList.h"
#include "convert/Converters.h"
#include "convert/Make3DData.h"
#include "convert/WallOutlines.h"
#include "exchange/JwwGaibu.h"
#include "model/ModelWalk.h"
#include "support/TestSupport.h"

namespace vilk::test {
namespace {

struct PlanWall {
  double x1, y1, x2, y2;
  const char16_t* codes = u"0,2400";
};

// The horizontal normal (by the right-hand rule) of each added wall, in
// the order of the walls given, after the layer's outlines are faced out.
std::vector<T3DPoint> WallNormals(const std::vector<PlanWall>& plan) {
  T3DEntData m;
  WallOutlines walls;
  const LayerSetup layer{1, 0, {}, {.surfaces = true}, &walls};
  for (const PlanWall& w : plan) {
    const CodeList c(w.codes);
    Make3DLine(m, {1, 2, 3}, w.x1, w.y1, w.x2, w.y2, layer, c, c);
  }
  walls.FaceOutward(m);
  EXPECT_TRUE(walls.Empty());
  std::vector<T3DPoint> out;
  for (int32_t i = 0; i < m.f4N; ++i) {
    const T3DFace4& f = m.f4[static_cast<size_t>(i)];
    const T3DPoint a{f.p2.x - f.p1.x, f.p2.y - f.p1.y, f.p2.z - f.p1.z};
    const T3DPoint b{f.p4.x - f.p1.x, f.p4.y - f.p1.y, f.p4.z - f.p1.z};
    const double nx = a.y * b.z - a.z * b.y, ny = a.z * b.x - a.x * b.z;
    const double len = std::hypot(nx, ny);
    out.push_back({nx / len, ny / len, 0});
  }
  return out;
}

TEST(WallOutlines, OutlineWallsFaceOutWhicheverWayTheyAreDrawn) {
  struct Case {
    std::string name;
    std::vector<PlanWall> plan;
    std::vector<T3DPoint> normals;  // the outward normal of each wall; 0 0: as drawn
  };
  const T3DPoint s{0, -1, 0}, e{1, 0, 0}, n{0, 1, 0}, w{-1, 0, 0}, keep{0, 0, 0};
  const std::vector<Case> cases = {
      {"counter-clockwise square",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}},
       {s, e, n, w}},
      {"clockwise square", {{0, 0, 0, 10}, {0, 10, 10, 10}, {10, 10, 10, 0}, {10, 0, 0, 0}},
       {w, n, e, s}},
      {"walls drawn every way, corners off by the tolerance",
       {{10, 0, 0, 0}, {10, 0, 10, 10.0001}, {0, 10, 10, 10}, {0, 0, 0, 10}},
       {s, e, n, w}},
      {"codes the other way up", 
       {{0, 0, 10, 0, u"2400,0"}, {10, 0, 10, 10, u"2400,0"}, {10, 10, 0, 10, u"2400,0"},
        {0, 10, 0, 0, u"2400,0"}},
       {s, e, n, w}},
      // Two rooms: the wall between them keeps its side, the others face out.
      {"two rooms",
       {{0, 0, 10, 0}, {10, 0, 20, 0}, {20, 0, 20, 10}, {20, 10, 10, 10}, {10, 10, 0, 10},
        {0, 10, 0, 0}, {10, 0, 10, 10}},
       {s, s, e, n, n, w, keep}},
      // A wall hanging from a corner closes nothing and keeps its side.
      {"square with a loose wall",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {10, 10, 15, 15}},
       {s, e, n, w, keep}},
      // Storeys of one layer over the same plan are outlines of their own.
      {"two storeys",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0},
        {0, 10, 10, 10, u"2400,4800"}, {10, 10, 10, 0, u"2400,4800"},
        {10, 0, 0, 0, u"2400,4800"}, {0, 0, 0, 10, u"2400,4800"}},
       {s, e, n, w, n, e, s, w}},
      // Heights that differ at a corner: the walls do not meet there.
      {"open at a corner",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0, u"0,2500"}},
       {keep, keep, keep, keep}},
      // Two squares side by side touching at one corner, each an outline.
      {"squares touching at a corner",
       {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0},
        {10, 10, 20, 10}, {20, 10, 20, 20}, {20, 20, 10, 20}, {10, 20, 10, 10}},
       {s, e, n, w, s, e, n, w}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "As drawn" is the side a lone wall gets.
    const std::vector<T3DPoint> got = WallNormals(c.plan);
    ASSERT_EQ(got.size(), c.plan.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "wall " << i);
      T3DPoint want = c.normals[i];
      if (want.x == 0 && want.y == 0) want = WallNormals({c.plan[i]})[0];
      EXPECT_NEAR(got[i].x, want.x, 1e-9);
      EXPECT_NEAR(got[i].y, want.y, 1e-9);
    }
  }
}

// In plan: does the ray from (x, y) along (dx, dy) cross the wall segment
// a-b (beyond a small start)?
bool Crosses(double x, double y, double dx, double dy, const T3DPoint& a, const T3DPoint& b) {
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double den = dx * ey - dy * ex;
  if (std::fabs(den) < 1e-12) return false;
  const double t = ((a.x - x) * ey - (a.y - y) * ex) / den;
  const double u = ((a.x - x) * dy - (a.y - y) * dx) / den;
  return t > 1e-6 && u >= 0 && u <= 1;
}

// The house's walls, both storeys: none faces into the house. A wall faces
// in when the way behind it leads out without passing another wall of its
// height, and out when the way in front does.
TEST(WallOutlines, ExampleHouseWallsFaceOut) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(SourcePath("examples/house/JWC_TEMP.TXT")));
  T3DEntData model;
  TConverter conv(jg, model);
  conv.Make3DData(jg.DrawingScale(), {.metres = false, .surfaces = true});
  struct Wall {
    T3DPoint a, b;  // plan line
    double low, high, nx, ny;
  };
  std::vector<Wall> walls;
  ForEachItem(model, [&](size_t pos, const auto& item) {
    if constexpr (std::is_same_v<std::decay_t<decltype(item)>, T3DFace4>) {
      if (!model.IsSurface(static_cast<int32_t>(pos))) return;
      // Upright faces standing on one plan line: walls.
      if (std::fabs(item.p1.x - item.p4.x) > 1e-9 || std::fabs(item.p1.y - item.p4.y) > 1e-9 ||
          std::fabs(item.p2.x - item.p3.x) > 1e-9 || std::fabs(item.p2.y - item.p3.y) > 1e-9)
        return;
      const T3DPoint u{item.p2.x - item.p1.x, item.p2.y - item.p1.y, item.p2.z - item.p1.z};
      const T3DPoint v{item.p4.x - item.p1.x, item.p4.y - item.p1.y, item.p4.z - item.p1.z};
      walls.push_back({item.p1, item.p2, std::fmin(item.p1.z, item.p4.z),
                       std::fmax(item.p1.z, item.p4.z), u.y * v.z - u.z * v.y,
                       u.z * v.x - u.x * v.z});
    }
  });
  ASSERT_GE(walls.size(), 8u);
  const auto leadsOut = [&](size_t i, double sign) {
    const Wall& w = walls[i];
    const double x = (w.a.x + w.b.x) / 2, y = (w.a.y + w.b.y) / 2, z = (w.low + w.high) / 2;
    for (size_t j = 0; j < walls.size(); ++j) {
      const Wall& o = walls[j];
      if (j != i && o.low < z && z < o.high && Crosses(x, y, sign * w.nx, sign * w.ny, o.a, o.b))
        return false;
    }
    return true;
  };
  int out = 0;
  for (size_t i = 0; i < walls.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "wall from " << walls[i].a.x << "," << walls[i].a.y);
    EXPECT_FALSE(leadsOut(i, -1) && !leadsOut(i, 1)) << "faces into the house";
    out += leadsOut(i, 1);
  }
  EXPECT_GE(out, 8);  // four outside walls on each storey at least
}

}  // namespace
}  // namespace vilk::test
