// The hidden-line pass on small exact cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drawing/Drawing.h"

namespace vilk {
namespace {

constexpr uint32_t kRed = 255, kBlue = 255u << 16;

DrawingView South() { return NamedDrawingView(DrawingViewKind::South); }
DrawingView Iso() { return NamedDrawingView(DrawingViewKind::Isometric); }

// A wall in the plane y = 0 from x 0 to 10, z 0 to 10.
void Wall(T3DEntData& m, double y = 0) {
  m.AddFace4(0, 0, 255, {0, y, 0}, {10, y, 0}, {10, y, 10}, {0, y, 10});
}

// The drawn segments of one colour, rounded for comparison.
std::vector<std::array<double, 4>> Drawn(const Drawing& d, uint32_t rgb) {
  std::vector<std::array<double, 4>> out;
  for (const DrawnSegment& s : d.segments)
    if (s.rgb == rgb) {
      std::array<double, 4> v{s.x1, s.y1, s.x2, s.y2};
      if (v[0] > v[2] || (v[0] == v[2] && v[1] > v[3])) v = {v[2], v[3], v[0], v[1]};
      for (double& c : v) c = std::round(c * 1e3) / 1e3;
      out.push_back(v);
    }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(HiddenLines, LineInFrontBehindThroughAndOnAFace) {
  using S = std::vector<std::array<double, 4>>;
  struct Case {
    const char* what;
    T3DPoint a, b;
    S drawn;  // at scale 1
  } cases[] = {
      {"in front", {2, -1, 5}, {8, -1, 5}, S{{2, 5, 8, 5}}},
      {"behind", {2, 1, 5}, {8, 1, 5}, S{}},
      {"through, cut where it crosses", {5, -1, 5}, {5, 1, 5}, S{}},  // seen end on
      {"through, slanting", {4, -1, 5}, {6, 1, 5}, S{{4, 5, 5, 5}}},
      {"on the face", {2, 0, 5}, {8, 0, 5}, S{{2, 5, 8, 5}}},
      {"behind, beyond the edge", {8, 1, 5}, {14, 1, 5}, S{{10, 5, 14, 5}}},
  };
  for (const Case& c : cases) {
    T3DEntData m;
    Wall(m);
    m.AddLine(255, 0, 0, c.a, c.b);
    const Drawing d = BuildDrawing(m, 1, {.view = South()});
    EXPECT_EQ(Drawn(d, kRed), c.drawn) << c.what;
  }
}

// One item far away does not make the tolerance swallow the drawing.
TEST(HiddenLines, StrayItemFarAwayLeavesTheToleranceAlone) {
  T3DEntData m;
  Wall(m);
  m.AddLine(255, 0, 0, {2, -1, 5}, {8, -1, 5});
  m.AddLine(255, 0, 0, {2, 1, 5}, {8, 1, 5});
  m.AddLine(0, 255, 0, {0, 1e15, 0}, {1, 1e15, 0});
  const Drawing d = BuildDrawing(m, 1, {.view = South()});
  EXPECT_EQ(Drawn(d, kRed), (std::vector<std::array<double, 4>>{{2, 5, 8, 5}}));
  EXPECT_EQ(Drawn(d, kBlue).size(), 4u);  // the wall's outline
}

TEST(HiddenLines, ClosedBoxHidesItsBackEdgesAndCoplanarFacesShowNoSeam) {
  T3DEntData m;
  const T3DPoint p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int quads[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& q : quads) m.AddFace4(0, 0, 255, p[q[0]], p[q[1]], p[q[2]], p[q[3]]);
  // The top split into two triangles as well: their diagonal is no edge.
  m.AddFace3(0, 0, 255, p[4], p[5], p[6]);
  m.AddFace3(0, 0, 255, p[4], p[6], p[7]);
  const Drawing d = BuildDrawing(m, 1, {.view = Iso()});
  // Seen from above the south-east: 9 of the 12 edges; the three meeting
  // at the back corner (0, 1, 0) are hidden.
  EXPECT_EQ(d.segments.size(), 9u);
  const T2DPoint back = Iso().Image({0, 1, 0});
  for (const DrawnSegment& s : d.segments) {
    EXPECT_FALSE(std::hypot(s.x1 - back.x, s.y1 - back.y) < 1e-9 ||
                 std::hypot(s.x2 - back.x, s.y2 - back.y) < 1e-9);
  }
}

TEST(HiddenLines, PerspectiveFromInFrontOfABoxShowsItsFrontOnly) {
  T3DEntData m;
  const T3DPoint p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int quads[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& q : quads) m.AddFace4(0, 0, 255, p[q[0]], p[q[1]], p[q[2]], p[q[3]]);
  DrawingView v = South();
  v.kind = DrawingViewKind::Perspective;
  v.perspective = true;
  v.eye = {0.5, -5, 0.5};
  v.focal = 5;
  const Drawing d = BuildDrawing(m, 1, {.view = v});
  // The front square at full size about the eye's line; the back square
  // and the edges running back lie inside it.
  EXPECT_EQ(Drawn(d, kBlue), (std::vector<std::array<double, 4>>{
                                 {-0.5, -0.5, -0.5, 0.5}, {-0.5, -0.5, 0.5, -0.5},
                                 {-0.5, 0.5, 0.5, 0.5}, {0.5, -0.5, 0.5, 0.5}}));
}

TEST(HiddenLines, BackHalfOfACylinderIsHidden) {
  // A cylinder of 48 sides round the z axis, radius 1, height 2, its
  // outline lines drawn on top and bottom.
  T3DEntData m;
  const int n = 48;
  for (int i = 0; i < n; ++i) {
    const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
    const T3DPoint b0{std::cos(a0), std::sin(a0), 0}, b1{std::cos(a1), std::sin(a1), 0};
    m.AddFace4(0, 0, 255, b0, b1, {b1.x, b1.y, 2}, {b0.x, b0.y, 2});
    m.AddLine(255, 0, 0, b0, b1);
    m.AddLine(255, 0, 0, {b0.x, b0.y, 2}, {b1.x, b1.y, 2});
  }
  const Drawing d = BuildDrawing(m, 1, {.view = South()});
  // From the south the top and bottom circles are seen edge on: each is one
  // line from -1 to 1 (front half drawn, back half behind it and on it).
  ASSERT_EQ(Drawn(d, kRed), (std::vector<std::array<double, 4>>{{-1, 0, 1, 0}, {-1, 2, 1, 2}}));
  // No face edge between the sides (they turn by 7.5 degrees but a line
  // lies on none of them: the silhouettes and the front ones show).
  for (const DrawnSegment& s : d.segments)
    if (s.rgb == kBlue) { EXPECT_DOUBLE_EQ(s.x1, s.x2); }
}

}  // namespace
}  // namespace vilk
