/*
 * Runs the converters for round solids on small arcs and compares the triangles, quadrilaterals
 * and lines they store in a T3DEntData with points worked out by hand. Each wrapper unpacks a TArc
 * into the long argument list, so a test states just the shape, the code list, the drawing mode
 * and the base level. A default TElevation converts in plan, UprightAlongX() in elevation, and
 * several tests run both modes over the same arc. Results are read from m.f3, m.f4 and m.ln next
 * to their counters, into an object that starts empty for each conversion.
 */
#include <cmath>
#include <vector>

#include "SolidTestUtil.h"
#include "convert/Converters.h"
#include "util/MyFunc.h"

namespace vilk::test {
namespace {

constexpr double kDeg = kPi / 180;
constexpr double kQuarter = kPi / 2;

// Tests fill this by position, so reordering the fields would silently change every arc below. The
// defaults give a quarter turn on a circle of radius 1 at the origin, and sa and da are in
// radians.
struct TArc {
  double cx = 0, cy = 0, cr = 1, he = 1, sa = 0, da = kQuarter, ka = 0;
};

// The default ctx means plan, and base defaults to 0 so that expected heights equal the code
// values unless a test lifts them.
void SolidC(T3DEntData& m, const TArc& a, double fl, const CodeList& c, const TElevation& ctx = {},
            double base = 0) {
  Make3DSolidC(m, {1, 2, 3}, a.cx, a.cy, a.cr, a.he, a.sa, a.da, a.ka, fl, {1, base, ctx, {}}, c);
}

void SolidE(T3DEntData& m, const TArc& a, double fl, const CodeList& c, const TElevation& ctx = {},
            double base = 0) {
  Make3DSolidE(m, {1, 2, 3}, a.cx, a.cy, a.cr, a.he, a.sa, a.da, a.ka, fl, {1, base, ctx, {}}, c);
}

void SolidOG(T3DEntData& m, int32_t st, const TArc& a, double ri, const CodeList& c,
             const TElevation& ctx = {}, double base = 0) {
  Make3DSolidOG(m, st, {1, 2, 3}, a.cx, a.cy, a.cr, a.he, a.sa, a.da, a.ka, ri, {1, base, ctx, {}}, c);
}

TEST(SolidC, PlanHeightsAndStep) {
  struct Case {
    const char* name;
    CodeList codes;
    // Triangles in one full turn: 360 / 15 = 24 at the default step, 360 / 10 = 36 at step 10.
    int32_t perFan;
    std::vector<double> z;
  };
  // Heights are added to the base level 7, so codes 0 and 300 give fans at 7 and 307. A single
  // height 500 gives the fan at 507 first and the one at the base level second. The fraction of a
  // step is dropped: 90.9 counts as 90 and gives 360 / 90 = 4 triangles, while a refused step
  // falls back to 24.
  const Case cases[] = {
      {"bottom and top", CodeList{u"0", u"300"}, 24, {7, 307}},
      {"one height, base level below", CodeList{u"500"}, 24, {507, 7}},
      {"no code", {}, 24, {7}},
      {"negative step refused", CodeList{u"0", u"0", u"-30"}, 24, {7}},
      {"step 10", CodeList{u"0", u"0", u"10"}, 36, {7}},
      {"step cut to 90", CodeList{u"0", u"0", u"90.9"}, 4, {7}},
      {"step 91 refused", CodeList{u"0", u"0", u"91"}, 24, {7}},
      {"step 0.9 refused", CodeList{u"0", u"0", u"0.9"}, 24, {7}},
      {"step of letters", CodeList{u"0", u"0", u"a"}, 24, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T3DEntData m;
    // fl 100: the whole ellipse whatever the sweep.
    SolidC(m, TArc{0, 0, 10, 1, 1, 0.2, 0}, 100, c.codes, {}, 7);
    const auto fans = static_cast<int32_t>(c.z.size());
    ASSERT_EQ(m.f3N, fans * c.perFan);
    for (int32_t k = 0; k < fans; ++k) {
      for (int32_t j = 0; j < c.perFan; ++j) {
        // Fans are stored one after the other, so triangle j of fan k sits at k * perFan + j.
        EXPECT_NEAR(m.f3[k * c.perFan + j].p1.z, c.z[k], 1e-9);
      }
    }
  }
}

TEST(SolidE, PlanWallOrLines) {
  struct Case {
    const char* name;
    CodeList codes;
    int32_t quads, lines;
  };
  // A quarter turn at the default 15 degrees has 90 / 15 = 6 pieces, and at step 5 it has 18. Two
  // different heights span quadrilaterals; equal or absent heights leave nothing to span, so each
  // piece becomes a line.
  const Case cases[] = {
      {"wall", CodeList{u"0", u"2400"}, 6, 0},
      {"equal heights", CodeList{u"0", u"0"}, 0, 6},
      {"no code", {}, 0, 6},
      {"wall at step 5", CodeList{u"0", u"2400", u"5"}, 18, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T3DEntData m;
    SolidE(m, TArc{}, 0, c.codes);
    EXPECT_EQ(m.f4N, c.quads);
    EXPECT_EQ(m.lnN, c.lines);
  }
  T3DEntData m;
  SolidE(m, TArc{}, 0, CodeList{u"0", u"2400"});
  ExpectPoint(m.f4[0].p1, 1, 0, 0);
  // p3 lies diagonally opposite p1: one step further along the arc and at the upper height.
  ExpectPoint(m.f4[0].p3, std::cos(15 * kDeg), std::sin(15 * kDeg), 2400);
}

TEST(SolidOG, InnerFlatnessInBothModes) {
  // Quarter ring from sa 0: the last quadrilateral's third corner is the inner
  // point at 90 degrees, (0, ri * inner flatness).
  struct Case {
    int32_t st;
    double ri, innerY;
  };
  // The outer half-height is 10 * 0.5 = 5. With st 0 the inner edge keeps the flatness, 8 * 0.5 =
  // 4. With st 1 it keeps the ring width 10 - 8 = 2, so 5 - 2 = 3. An inner radius of 0 must end
  // at the centre, not at 5 - 10 = -5.
  const Case cases[] = {{1, 8, 3}, {0, 8, 4}, {1, 0, 0}};
  for (const Case& c : cases) {
    for (const bool elev : {false, true}) {
      SCOPED_TRACE(testing::Message() << "st " << c.st << " ri " << c.ri << " elev " << elev);
      T3DEntData m;
      SolidOG(m, c.st, TArc{0, 0, 10, 0.5, 0, kQuarter, 0}, c.ri, {},
              elev ? UprightAlongX() : TElevation{});
      ASSERT_EQ(m.f4N, 6);
      const T3DPoint& p = m.f4[5].p3;
      if (elev) {
        ExpectPoint(p, 0, 0, c.innerY);
      } else {
        ExpectPoint(p, 0, c.innerY, 0);
      }
      // At angle 0 the flatness has no effect, so the first inner point is (ri, 0) in every case
      // and both modes.
      ExpectPoint(m.f4[0].p4, c.ri, 0, 0);
    }
  }
}

TEST(SolidOG, ZeroSweepIsAFullRingOnlyInElevation) {
  const TArc arc{0, 0, 10, 1, 0, 0, 0};
  T3DEntData elev;
  SolidOG(elev, 0, arc, 5, {}, UprightAlongX());
  ASSERT_EQ(elev.f4N, 24);
  ExpectPoint(elev.f4[0].p1, 10, 0, 0);
  // Piece 12 starts at 12 * 15 = 180 degrees, which shows that the ring really goes round.
  ExpectPoint(elev.f4[12].p1, -10, 0, 0);
  ExpectPoint(elev.f4[12].p4, -5, 0, 0);

  T3DEntData plan;
  SolidOG(plan, 0, arc, 5, {});
  ASSERT_EQ(plan.f4N, 4);
  EXPECT_TRUE(SamePoint(plan.f4[0].p1, plan.f4[3].p2));
}

TEST(SolidC, ElevationDepthAndStep) {
  T3DEntData m;
  // In elevation the first item is the depth and the second the step, whereas plan takes the step
  // from the third. Depth 100 becomes y -100, and base 4 raises z.
  SolidC(m, TArc{0, 0, 10, 1, 0, 0, 0}, 100, CodeList{u"100", u"10"}, UprightAlongX(), 4);
  ASSERT_EQ(m.f3N, 36);
  ExpectPoint(m.f3[0].p1, 10, -100, 4);
  ExpectPoint(m.f3[0].p2, 10 * std::cos(10 * kDeg), -100, 4 + 10 * std::sin(10 * kDeg));
  ExpectPoint(m.f3[0].p3, 0, -100, 4);
}

TEST(SolidC, FanShapesInBothModes) {
  // Quarter circle of radius 1 at the origin. Elevation places (x, y) at
  // (x, 0, y); plan keeps it at (x, y, 0).
  struct Case {
    double fl;
    double cornerX, cornerY;  // the corner every triangle shares
    bool reversed;            // (P(k+1), P(k), corner) instead of (P(k), P(k+1), corner)
  };
  // The shared corner is the centre for 0, the middle of the chord from (1, 0) to (0, 1) for 5,
  // and the point (1, 1) where the end tangents meet for 10. That last corner lies outside the
  // arc, so the triangles swap their first two points.
  const Case cases[] = {{0, 0, 0, false}, {5, 0.5, 0.5, false}, {10, 1, 1, true}};
  const double c15 = std::cos(15 * kDeg), s15 = std::sin(15 * kDeg);
  for (const Case& c : cases) {
    for (const bool elev : {false, true}) {
      SCOPED_TRACE(testing::Message() << "fl " << c.fl << " elev " << elev);
      T3DEntData m;
      SolidC(m, TArc{}, c.fl, {}, elev ? UprightAlongX() : TElevation{});
      ASSERT_EQ(m.f3N, 6);
      auto at = [&](double x, double y) { return elev ? T3DPoint{x, 0, y} : T3DPoint{x, y, 0}; };
      const T3DPoint p0 = at(1, 0), p1 = at(c15, s15), corner = at(c.cornerX, c.cornerY);
      EXPECT_TRUE(SamePoint(m.f3[0].p1, c.reversed ? p1 : p0));
      EXPECT_TRUE(SamePoint(m.f3[0].p2, c.reversed ? p0 : p1));
      EXPECT_TRUE(SamePoint(m.f3[5].p3, corner));
    }
  }
}

// The end tangents of a half circle are parallel and never meet, so the corner falls back to the
// centre (3, 4), which elevation places at (3, 0, 4).
TEST(SolidC, HalfCircleCornerPieceMeetsAtTheCentre) {
  T3DEntData m;
  SolidC(m, TArc{3, 4, 1, 1, 0, kPi, 0}, 10, {}, UprightAlongX());
  ASSERT_EQ(m.f3N, 12);
  ExpectPoint(m.f3[0].p3, 3, 0, 4);
}

// Going back from 90 degrees to 0 must give the same points in the same order as going forward
// from 0 to 90.
TEST(SolidC, NegativeSweepIsTheSameArcInElevation) {
  T3DEntData a, b;
  SolidC(a, TArc{0, 0, 2, 1, kQuarter, -kQuarter, 0}, 0, {}, UprightAlongX());
  SolidC(b, TArc{0, 0, 2, 1, 0, kQuarter, 0}, 0, {}, UprightAlongX());
  ASSERT_EQ(a.f3N, b.f3N);
  for (int32_t i = 0; i < a.f3N; ++i) {
    EXPECT_TRUE(SamePoint(a.f3[i].p1, b.f3[i].p1));
    EXPECT_TRUE(SamePoint(a.f3[i].p2, b.f3[i].p2));
  }
}

TEST(SolidE, ElevationSegmentCountsRoundHalfToEven) {
  // Lines along the arc (equal depths), the step in item 2.
  struct Case {
    const char16_t* step;
    double da;
    double fl;
    int32_t n;
  };
  const double s10 = 10 * kPi / 180;
  // The count is the sweep divided by the step: 4.5 gives 4, while 5.5 and 6.5 both give 6. Step
  // 37 over the whole turn is 9.73, so 10. Step 90 over a quarter turn would be 1 and is raised to
  // 4.
  const Case cases[] = {
      {u"37", 0, 100, 10},        {u"90", kQuarter, 0, 4},   {u"10", 4.5 * s10, 0, 4},
      {u"10", 5.5 * s10, 0, 6},   {u"10", 6.5 * s10, 0, 6},  {u"15", -kQuarter, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ToUtf8(c.step) << " " << c.da);
    T3DEntData m;
    SolidE(m, TArc{0, 0, 1, 1, 0, c.da, 0}, c.fl, CodeList{u"20", u"20", c.step}, UprightAlongX());
    EXPECT_EQ(m.lnN, c.n);
    EXPECT_EQ(m.f4N, 0);
    EXPECT_NEAR(m.ln[0].p1.y, -20, 1e-9);
  }
}

TEST(SolidE, ElevationWallBetweenTwoDepths) {
  T3DEntData m;
  SolidE(m, TArc{}, 0, CodeList{u"0", u"30"}, UprightAlongX());
  ASSERT_EQ(m.f4N, 6);
  ExpectPoint(m.f4[0].p1, 1, 0, 0);
  ExpectPoint(m.f4[0].p3, std::cos(15 * kDeg), -30, std::sin(15 * kDeg));
  // p4 lies straight behind p1: same x and z, at the second depth.
  ExpectPoint(m.f4[0].p4, 1, -30, 0);
}

TEST(SolidC, CentreBelowTheSlopeLineStandsItUpright) {
  TElevation lean = UprightAlongX();
  lean.sy1 = 5;
  lean.sy2 = 5 + 86.60254037844386;
  lean.sx2 = 50;
  T3DEntData a, b;
  // The centre's y of 4 is below sy1 = 5, so the leaning line is ignored and the result must equal
  // the upright set-up.
  SolidC(a, TArc{0, 4, 1, 1, 0, kQuarter, 0}, 0, CodeList{u"20"}, lean);
  SolidC(b, TArc{0, 4, 1, 1, 0, kQuarter, 0}, 0, CodeList{u"20"}, UprightAlongX());
  ASSERT_EQ(a.f3N, 6);
  for (int32_t i = 0; i < 6; ++i) EXPECT_TRUE(SamePoint(a.f3[i].p2, b.f3[i].p2));
}

}  // namespace
}  // namespace vilk::test
