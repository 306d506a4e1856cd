// Circles and arcs: cylinders, cones, tubes, curved walls and spirals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "convert/Converters.h"
#include "convert_curves/CurveTest.h"
#include "util/MyFunc.h"

namespace vilk {
namespace {

using test::Near;
using test::P;

constexpr double kRad = kPi / 180;

void Circle(T3DEntData& m, double cx, double cy, double cr, const CodeList& c, double f = 1,
            double base = 0, const TElevation& ctx = {}) {
  Make3DCircle(m, {1, 2, 3}, cx, cy, cr, {f, base, ctx, {}}, c);
}

T3DPoint OnCircle(double cx, double cy, double r, double deg, double z) {
  return P(cx + r * std::cos(deg * kRad), cy + r * std::sin(deg * kRad), z);
}

// Per step of the normal mode: chord of the first ellipse, chord of the
// second, then the connecting lines at the step's start and at its end.
const T3DPoint& A(const T3DEntData& m, int k) { return k == 0 ? m.ln[0].p1 : m.ln[4 * (k - 1)].p2; }
const T3DPoint& B(const T3DEntData& m, int k) {
  return k == 0 ? m.ln[1].p1 : m.ln[4 * (k - 1) + 1].p2;
}

TEST(CircleTest, CylinderFromOneHeightHasChordsThenConnectingLinesPerStep) {
  T3DEntData m;
  Circle(m, 100, 50, 10, CodeList{u"2400"});
  ASSERT_EQ(m.lnN, 96);  // 24 steps: 24 + 24 chords and 48 connecting lines
  EXPECT_EQ(m.enN, 96);
  const T3DPoint a0 = P(110, 50, 2400), a1 = OnCircle(100, 50, 10, 15, 2400);
  const T3DPoint b0 = P(110, 50, 0), b1 = OnCircle(100, 50, 10, 15, 0);
  EXPECT_TRUE(Near(m.ln[0].p1, a0));
  EXPECT_TRUE(Near(m.ln[0].p2, a1));
  EXPECT_TRUE(Near(m.ln[1].p1, b0));
  EXPECT_TRUE(Near(m.ln[1].p2, b1));
  EXPECT_TRUE(Near(m.ln[2].p1, a0));
  EXPECT_TRUE(Near(m.ln[2].p2, b0));
  EXPECT_TRUE(Near(m.ln[3].p1, a1));
  EXPECT_TRUE(Near(m.ln[3].p2, b1));
  EXPECT_TRUE(Near(A(m, 24), a0));  // closes on itself
  EXPECT_EQ(m.ln[95].r, 1);
  EXPECT_EQ(m.ln[95].g, 2);
  EXPECT_EQ(m.ln[95].b, 3);
}

TEST(CircleTest, HeightsOfBothEllipses) {
  struct Case {
    CodeList codes;
    double za, zb;
  };
  // f 0.5, base level 100.
  const Case cases[] = {
      {{u"2400"}, 1300, 100},      {{u"0", u"2400"}, 100, 1300}, {{u"2400", u"0"}, 1300, 100},
      {{}, 100, 100},             {{u"-300", u"-300"}, -50, -50},
  };
  for (const Case& c : cases) {
    const CodeList& codes = c.codes;
    T3DEntData m;
    Circle(m, 0, 0, 10, codes, 0.5, 100);
    SCOPED_TRACE(codes.count);
    ASSERT_EQ(m.lnN, 96);
    for (int k = 0; k <= 24; ++k) {
      EXPECT_DOUBLE_EQ(A(m, k).z, c.za);
      EXPECT_DOUBLE_EQ(B(m, k).z, c.zb);
    }
  }
}

TEST(CircleTest, WithoutCodeEverythingIsKeptAtTheBaseLevel) {
  T3DEntData m;
  Circle(m, 0, 0, 10, CodeList{}, 1, 7);
  ASSERT_EQ(m.lnN, 96);
  for (int i = 0; i < 96; ++i) {
    EXPECT_DOUBLE_EQ(m.ln[i].p1.z, 7);
    if (i % 4 >= 2) {
      EXPECT_EQ(test::Length(m.ln[i]), 0) << i;  // coinciding ellipses
    }
  }
}

TEST(CircleTest, StepItem) {
  struct Case {
    const char16_t* step;
    int lines;
  };
  const Case cases[] = {
      {u"30", 48},     {u"0.5", 96},  {u"95", 96},     {u"-30", 24},    {u"-0.5", 96},
      {u"90", 16},     {u"-90", 8},   {u"91", 96},     {u"7", 204},     {u"7.9", 204},
      {u"0", 96},      {u"x", 96},    {u"1e300", 96},  {u"-1e300", 48},
  };
  for (const Case& c : cases) {
    T3DEntData m;
    Circle(m, 0, 0, 10, CodeList{u"0", u"1000", c.step});
    EXPECT_EQ(m.lnN, c.lines) << ToUtf8(c.step);
  }
  // Without chords only the connecting lines remain, each from 0 to 1000.
  T3DEntData m;
  Circle(m, 0, 0, 10, CodeList{u"0", u"1000", u"-30"});
  ASSERT_EQ(m.lnN, 24);
  EXPECT_TRUE(Near(m.ln[0].p1, P(10, 0, 0)));
  EXPECT_TRUE(Near(m.ln[0].p2, P(10, 0, 1000)));
  EXPECT_TRUE(Near(m.ln[1].p1, OnCircle(0, 0, 10, 30, 0)));
}

TEST(CircleTest, SecondEllipse) {
  struct Case {
    double f;
    CodeList codes;
    T3DPoint b0, b6;  // second ellipse at 0 and 90 degrees (step 15)
  };
  // Circle at (100, 50), radius 10; the second ellipse's level is f * 2000.
  const Case cases[] = {
      // Radius items not above 1e-10 are ignored: a cylinder.
      {1, {u"0", u"2000", u"15", u"0", u"0", u"1e-11"}, P(110, 50, 2000), P(100, 60, 2000)},
      {1, {u"0", u"2000", u"15", u"0", u"0", u"1"}, P(101, 50, 2000), P(100, 51, 2000)},
      // The limit applies to the scaled value: 1e-9 * 0.01 is not taken.
      {0.01, {u"0", u"2000", u"15", u"0", u"0", u"1e-9"}, P(110, 50, 20), P(100, 60, 20)},
      {1, {u"0", u"2000", u"15", u"100", u"-50"}, P(210, 0, 2000), P(200, 10, 2000)},
      {2, {u"0", u"2000", u"15", u"0", u"0", u"5", u"2"}, P(110, 50, 4000), P(100, 54, 4000)},
      // The other semi-axis alone flattens the entity's own radius.
      {1, {u"0", u"2000", u"15", u"0", u"0", u"0", u"5"}, P(110, 50, 2000), P(100, 55, 2000)},
  };
  for (const Case& c : cases) {
    const CodeList& codes = c.codes;
    T3DEntData m;
    Circle(m, 100, 50, 10, codes, c.f);
    SCOPED_TRACE(testing::Message() << "f " << c.f << " count " << codes.count);
    ASSERT_EQ(m.lnN, 96);
    EXPECT_TRUE(Near(B(m, 0), c.b0));
    EXPECT_TRUE(Near(B(m, 6), c.b6));
    EXPECT_TRUE(Near(A(m, 6), P(100, 60, 0)));
  }
}

TEST(ArcTest, SweepFromStartToEnd) {
  struct Case {
    double he, sa, ea, ka;
    int lines;
    T3DPoint first, last;
  };
  const Case cases[] = {
      // Across 0 degrees: a sweep of 20 gives the minimum of 4 steps.
      {1, 350, 10, 0, 16, OnCircle(0, 0, 10, 350, 0), OnCircle(0, 0, 10, 10, 0)},
      // Equal or a full turn apart: a full turn.
      {1, 30, 30, 0, 96, OnCircle(0, 0, 10, 30, 0), OnCircle(0, 0, 10, 30, 0)},
      {1, 0, 360, 0, 96, P(10, 0, 0), P(10, 0, 0)},
      {1, -30, 30, 0, 16, OnCircle(0, 0, 10, -30, 0), OnCircle(0, 0, 10, 30, 0)},
      // A tilted half-flat ellipse: the first semi-axis lies along the tilt.
      {0.5, 0, 90, 90, 24, P(0, 10, 0), P(-5, 0, 0)},
  };
  for (const Case& c : cases) {
    T3DEntData m;
    Make3DArc(m, {1, 2, 3}, 0, 0, 10, c.he, c.sa, c.ea, c.ka, {1, 0, {}, {}}, CodeList{});
    SCOPED_TRACE(testing::Message() << c.sa << " to " << c.ea);
    ASSERT_EQ(m.lnN, c.lines);
    EXPECT_TRUE(Near(A(m, 0), c.first));
    EXPECT_TRUE(Near(A(m, c.lines / 4), c.last, 1e-9));
  }
}

// Spiral steps: chord of the first spiral, chord of the second, the rung.
TEST(SpiralTest, TwoTurnsUpwardWithASecondSpiralFurtherOut) {
  T3DEntData m;
  Circle(m, 0, 0, 1000, CodeList{u"0", u"3000", u"15", u"0", u"0", u"0", u"0", u"720", u"900"});
  ASSERT_EQ(m.lnN, 144);  // 48 steps: 48 + 48 chords, 48 rungs
  EXPECT_TRUE(Near(m.ln[0].p1, P(1000, 0, 0)));
  EXPECT_TRUE(Near(m.ln[0].p2, OnCircle(0, 0, 1000, 15, 62.5)));
  EXPECT_TRUE(Near(m.ln[1].p1, P(1900, 0, 0)));
  EXPECT_TRUE(Near(m.ln[2].p1, OnCircle(0, 0, 1000, 15, 62.5)));
  EXPECT_TRUE(Near(m.ln[2].p2, OnCircle(0, 0, 1900, 15, 62.5)));
  EXPECT_TRUE(Near(m.ln[143].p1, P(1000, 0, 3000), 1e-6));
  EXPECT_TRUE(Near(m.ln[143].p2, P(1900, 0, 3000), 1e-6));
}

TEST(SpiralTest, NegativeSweepTurnsClockwise) {
  T3DEntData m;
  Circle(m, 0, 0, 1000, CodeList{u"0", u"3000", u"15", u"0", u"0", u"0", u"0", u"-360"});
  ASSERT_EQ(m.lnN, 72);
  EXPECT_TRUE(Near(m.ln[0].p2, OnCircle(0, 0, 1000, -15, 125)));
}

TEST(SpiralTest, OptionsOfTheSecondSpiralAndOfTheSweep) {
  struct Case {
    CodeList codes;
    int lines;
    int line;  // a line to check, and its end points
    T3DPoint p1, p2;
  };
  const Case cases[] = {
      // No chords: rungs only; the first rung is at the first step.
      {{u"0", u"3000", u"-15", u"0", u"0", u"0", u"0", u"720"}, 48, 0, OnCircle(0, 0, 1000, 15, 62.5),
       OnCircle(0, 0, 1000, 15, 62.5)},
      // Radius and centre move to the second ellipse's.
      {{u"0", u"3000", u"15", u"100", u"0", u"500", u"0", u"360"}, 72, 71, P(600, 0, 3000),
       P(600, 0, 3000)},
      // Height and angular offsets of the second spiral.
      {{u"0", u"0", u"15", u"0", u"0", u"0", u"0", u"360", u"0", u"300", u"90"}, 72, 1, P(0, 1000, 300),
       OnCircle(0, 0, 1000, 105, 300)},
      // A sweep below the 4-step minimum still takes 4 steps.
      {{u"0", u"400", u"15", u"0", u"0", u"0", u"0", u"0.001"}, 12, 11, OnCircle(0, 0, 1000, 0.001, 400),
       OnCircle(0, 0, 1000, 0.001, 400)},
  };
  for (const Case& c : cases) {
    T3DEntData m;
    Circle(m, 0, 0, 1000, c.codes);
    SCOPED_TRACE(ToUtf8(c.codes.items[7]));
    ASSERT_EQ(m.lnN, c.lines);
    EXPECT_TRUE(Near(m.ln[c.line].p1, c.p1, 1e-6));
    EXPECT_TRUE(Near(m.ln[c.line].p2, c.p2, 1e-6));
  }
}

TEST(SpiralTest, SweepWithinTheToleranceOfZeroIsNormalMode) {
  T3DEntData m;
  Circle(m, 0, 0, 10, CodeList{u"0", u"3000", u"15", u"0", u"0", u"0", u"0", u"0.0001"});
  EXPECT_EQ(m.lnN, 96);
}

// ---- elevation mode ----

TElevation Upright() {
  TElevation e;
  e.elev = true;
  e.px2 = 100;  // placement line along X from the origin
  e.sx2 = 0;
  e.sy2 = 100;
  return e;
}

TElevation Leaning() {
  TElevation e = Upright();
  e.sx2 = 50;  // 30 degrees from the vertical
  e.sy2 = 86.6025403784;
  return e;
}

TEST(CircleElevationTest, CodeValuesBecomeDepthOffsets) {
  T3DEntData m;
  Circle(m, 50, 20, 10, CodeList{u"0", u"300"}, 1, 7, Upright());
  ASSERT_EQ(m.lnN, 96);
  EXPECT_TRUE(Near(A(m, 0), P(60, 0, 27)));
  EXPECT_TRUE(Near(B(m, 0), P(60, -300, 27)));
  EXPECT_TRUE(Near(A(m, 6), P(50, 0, 37)));
}

TEST(CircleElevationTest, TrailingLetterChoosesTheDepthMeasureAndIsNotCounted) {
  struct Case {
    const char16_t* letter;
    int32_t mode;
  };
  const Case cases[] = {{u"h", 1}, {u"v", 2}, {nullptr, 0}};
  const TElevation ctx = Leaning();
  for (const Case& c : cases) {
    CodeList codes = c.letter ? CodeList{u"0", u"300", c.letter} : CodeList{u"0", u"300"};
    T3DEntData m;
    Circle(m, 50, 20, 10, codes, 2, 7, ctx);
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(m.lnN, 96);
    T3DPoint want = MapElevationPoint(c.mode, 60, 20, 600, ctx);
    want.z += 7;
    EXPECT_TRUE(Near(B(m, 0), want));
  }
  // Spiral points are placed the same way.
  CodeList spiral = CodeList{u"0", u"300", u"15", u"0", u"0", u"0", u"0", u"360", u"h"};
  T3DEntData m;
  Circle(m, 50, 20, 10, spiral, 1, 0, ctx);
  ASSERT_EQ(m.lnN, 72);
  EXPECT_TRUE(Near(m.ln[71].p1, MapElevationPoint(1, 60, 20, 300, ctx), 1e-9));
}

TEST(CircleElevationTest, CentreBelowTheSlopeLineStartStandsUpright) {
  TElevation leaning = Leaning();
  leaning.sy1 = 10;
  leaning.sy2 += 10;
  TElevation upright = Upright();
  for (const double cy : {5.0, 9.9999}) {
    T3DEntData a, b;
    Circle(a, 50, cy, 10, CodeList{u"0", u"300"}, 1, 0, leaning);
    Circle(b, 50, cy, 10, CodeList{u"0", u"300"}, 1, 0, upright);
    ASSERT_EQ(a.lnN, b.lnN);
    const bool same = a.ln[1].p1.x == b.ln[1].p1.x && a.ln[1].p1.y == b.ln[1].p1.y &&
                      a.ln[1].p1.z == b.ln[1].p1.z;
    EXPECT_EQ(same, cy < 9.9999) << cy;  // within 1e-4 of the start counts as on it
  }
}

}  // namespace
}  // namespace vilk
