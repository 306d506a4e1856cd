// Globes and upright arcs (arches).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "convert/Converters.h"
#include "convert_curves/CurveTest.h"
#include "util/MyFunc.h"

namespace vilk {
namespace {

using test::Near;
using test::P;

constexpr double kRad = kPi / 180;

double DistanceTo(const T3DPoint& p, double x, double y, double z) {
  return std::hypot(p.x - x, p.y - y, p.z - z);
}

// ---- globes ----

TEST(SphereTest, DefaultGlobeHasTwoRingFamiliesThroughAndAroundThePoles) {
  T3DEntData m;
  Make3DSphere(m, {1, 2, 3}, 100, 50, 10, 1, 0, {1, 5, {}, {}}, CodeList{});
  ASSERT_EQ(m.lnN, 552);  // 12 x 24 lines, then 11 x 24
  for (int i = 0; i < 552; ++i) {
    ASSERT_NEAR(DistanceTo(m.ln[i].p1, 100, 50, 5), 10, 1e-9) << i;
  }
  for (int j = 0; j < 12; ++j) {
    EXPECT_TRUE(Near(m.ln[24 * j].p1, P(110, 50, 5))) << j;
    EXPECT_TRUE(Near(m.ln[24 * j + 11].p2, P(90, 50, 5))) << j;
  }
  // The second family circles the polar (X) axis at x = cx + cr cos(j a).
  for (int j = 1; j < 12; ++j) {
    for (int i = 0; i < 24; ++i) {
      const T3DLine& l = m.ln[288 + 24 * (j - 1) + i];
      EXPECT_NEAR(l.p1.x, 100 + 10 * std::cos(15 * j * kRad), 1e-9);
      EXPECT_NEAR(l.p2.x, l.p1.x, 1e-9);
    }
  }
  EXPECT_EQ(m.ln[551].b, 3);
}

TEST(SphereTest, StepGivesAnEvenRingSegmentCount) {
  struct Case {
    const char16_t* step;
    int lines;  // (M - 1) * M for M segments per ring
  };
  const Case cases[] = {{u"7", 2450}, {u"15", 552},  {u"90", 12},  {u"45", 56},  {u"-30", 132},
                        {u"0.5", 552}, {u"100", 552}, {u"91", 552}, {u"x", 552}, {u"1e300", 552}};
  for (const Case& c : cases) {
    T3DEntData m;
    const CodeList codes{u"0", u"0", c.step};
    Make3DSphere(m, {0, 0, 0}, 0, 0, 10, 1, 0, {1, 0, {}, {}}, codes);
    EXPECT_EQ(m.lnN, c.lines) << ToUtf8(c.step);
  }
  // Step 7: 360 / 7 rounds to 51, made even: 50 segments of 7.2 degrees.
  T3DEntData m;
  const CodeList codes{u"0", u"0", u"7"};
  Make3DSphere(m, {0, 0, 0}, 0, 0, 10, 1, 0, {1, 0, {}, {}}, codes);
  EXPECT_TRUE(Near(m.ln[0].p2, P(10 * std::cos(7.2 * kRad), 10 * std::sin(7.2 * kRad), 0)));
}

TEST(SphereTest, YawNinetyMakesThePolarAxisVertical) {
  T3DEntData m;
  const CodeList codes{u"2000", u"90"};
  Make3DSphere(m, {0, 0, 0}, 100, 50, 10, 1, 0, {0.5, 5, {}, {}}, codes);
  ASSERT_EQ(m.lnN, 552);
  EXPECT_TRUE(Near(m.ln[0].p1, P(100, 50, 1015)));  // centre at 5 + 0.5 * 2000
  for (int i = 288; i < 552; ++i) EXPECT_NEAR(m.ln[i].p1.z, m.ln[i].p2.z, 1e-9) << i;
}

TEST(SphereTest, EllipseOfAnArcKeepsItsFlatnessAndTilt) {
  T3DEntData m;
  Make3DSphere(m, {0, 0, 0}, 100, 50, 10, 0.5, 90, {1, 0, {}, {}}, CodeList{});
  ASSERT_EQ(m.lnN, 552);
  EXPECT_TRUE(Near(m.ln[0].p1, P(100, 60, 0)));       // pole along the tilt
  EXPECT_TRUE(Near(m.ln[5].p2, P(95, 50, 0)));        // first ring at 90 degrees
}

// ---- upright arcs ----

void Upright(T3DEntData& m, double ka, const CodeList& c, double sa = 0, double ea = 180,
             double cr = 100, double f = 1, double base = 5) {
  Make3DUprightArc(m, {1, 2, 3}, 10, 20, cr, 0.1, sa, ea, ka, {f, base, {}, {}}, c);
}

const T3DPoint& A(const T3DEntData& m, int k) { return k == 0 ? m.ln[0].p1 : m.ln[4 * (k - 1)].p2; }
const T3DPoint& B(const T3DEntData& m, int k) {
  return k == 0 ? m.ln[1].p1 : m.ln[4 * (k - 1) + 1].p2;
}

TEST(UprightArcTest, CentreAtTheBaseLevelStandsInTheVerticalPlane) {
  T3DEntData m;
  Upright(m, 0, CodeList{u"1000"});
  ASSERT_EQ(m.lnN, 48);  // half turn in 12 steps
  EXPECT_TRUE(Near(A(m, 0), P(110, 20, 5)));
  EXPECT_TRUE(Near(A(m, 6), P(10, 20, 105)));
  EXPECT_TRUE(Near(A(m, 12), P(-90, 20, 5)));
  for (int i = 2; i < 48; i += 4) {  // no depth: the second arc coincides
    EXPECT_EQ(test::Length(m.ln[i]), 0);
    EXPECT_EQ(test::Length(m.ln[i + 1]), 0);
  }
}

TEST(UprightArcTest, ArchOfThicknessThreeHundred) {
  T3DEntData m;
  Upright(m, 0, CodeList{u"3400", u"300"});
  ASSERT_EQ(m.lnN, 48);
  EXPECT_TRUE(Near(A(m, 0), P(110, 20, 2405)));
  EXPECT_TRUE(Near(B(m, 0), P(110, -280, 2405)));
  EXPECT_TRUE(Near(B(m, 6), P(10, -280, 2505)));
  EXPECT_NEAR(test::Length(m.ln[2]), 300, 1e-9);
  EXPECT_NEAR(test::Length(m.ln[47]), 300, 1e-9);

  // A trailing letter is dropped and changes nothing.
  T3DEntData h;
  Upright(h, 0, CodeList{u"3400", u"300", u"h"});
  ASSERT_EQ(h.lnN, m.lnN);
  for (int i = 0; i < m.lnN; ++i) EXPECT_TRUE(Near(h.ln[i].p2, m.ln[i].p2, 0)) << i;
}

TEST(UprightArcTest, TiltTurnsThePlaneAndTheThickness) {
  // ka 90: the plane runs along Y; the angles are taken from sa + ka.
  T3DEntData m;
  Upright(m, 90, CodeList{u"3400", u"300"});
  ASSERT_EQ(m.lnN, 48);
  EXPECT_TRUE(Near(A(m, 0), P(10, 20, 2505)));
  EXPECT_TRUE(Near(A(m, 6), P(10, -80, 2405)));
  EXPECT_TRUE(Near(B(m, 0), P(310, 20, 2505)));

  // Within 1e-4 of 180 the plane is turned by exactly 180 degrees.
  T3DEntData s;
  Upright(s, 179.99995, CodeList{u"1000"}, 0.00005, 180.00005);
  ASSERT_EQ(s.lnN, 48);
  EXPECT_NEAR(A(s, 0).x, 110, 1e-9);
  EXPECT_NEAR(A(s, 0).y, 20, 1e-12);
  EXPECT_NEAR(A(s, 12).y, 20, 1e-12);
}

TEST(UprightArcTest, ItemZeroLessOneThousandKeptToEightDecimals) {
  struct Case {
    const char16_t* e0;
    double z;  // centre height with f 1, base 0
  };
  const Case cases[] = {{u"1000", 0},         {u"1000.00005", 0},        {u"999.99995", 0},
                        {u"1000.5", 0.5},    {u"1000.123456789", 0.12345679}, {u"3400", 2400}};
  for (const Case& c : cases) {
    T3DEntData m;
    Upright(m, 0, CodeList{c.e0}, 0, 180, 100, 1, 0);
    ASSERT_EQ(m.lnN, 48) << ToUtf8(c.e0);
    EXPECT_DOUBLE_EQ(A(m, 0).z, c.z) << ToUtf8(c.e0);
  }
}

TEST(UprightArcTest, SecondArcAndSteps) {
  struct Case {
    CodeList codes;
    int lines;
    T3DPoint b0;
  };
  const Case cases[] = {
      {{u"1000", u"0", u"-30"}, 12, P(110, 20, 5)},                 // no chords
      {{u"1000", u"0", u"15", u"5", u"-5", u"50"}, 48, P(65, 15, 5)},  // offset, radius 50
      {{u"1000", u"0", u"15", u"0", u"0", u"0", u"50"}, 48, P(110, 20, 5)},
  };
  for (const Case& c : cases) {
    T3DEntData m;
    Upright(m, 0, c.codes);
    ASSERT_EQ(m.lnN, c.lines);
    const T3DPoint& b0 = c.lines == 12 ? m.ln[0].p2 : B(m, 0);
    EXPECT_TRUE(Near(b0, c.b0));
  }
  // Item 6 alone flattens the second arc from flatness 1, not from 0.1.
  T3DEntData m;
  Upright(m, 0, CodeList{u"1000", u"0", u"15", u"0", u"0", u"0", u"50"});
  EXPECT_TRUE(Near(B(m, 6), P(10, 20, 55)));
}

TEST(UprightSpiralTest, DepthAdvancesOnlyWhenPositive) {
  // Spiral steps: chord of the first spiral, chord of the second, the rung.
  T3DEntData up;
  Upright(up, 0, CodeList{u"1000", u"500", u"15", u"0", u"0", u"0", u"0", u"360"});
  ASSERT_EQ(up.lnN, 72);
  EXPECT_TRUE(Near(up.ln[0].p1, P(110, 20, 5)));
  EXPECT_TRUE(Near(up.ln[71].p1, P(110, -480, 5), 1e-9));

  T3DEntData down;
  Upright(down, 0, CodeList{u"1000", u"-500", u"15", u"0", u"0", u"0", u"0", u"360"});
  ASSERT_EQ(down.lnN, 72);
  for (int i = 0; i < 72; ++i) {
    EXPECT_EQ(down.ln[i].p1.y, 20) << i;
    EXPECT_EQ(down.ln[i].p2.y, 20) << i;
  }

  // The second spiral's own depth, radius and angle offsets.
  T3DEntData two;
  Upright(two, 0, CodeList{u"1000", u"0", u"15", u"0", u"0", u"0", u"0", u"-360", u"50", u"200", u"90"});
  ASSERT_EQ(two.lnN, 72);
  EXPECT_TRUE(Near(two.ln[1].p1, P(10, -180, 155)));  // radius 150 at 90 degrees
  EXPECT_TRUE(Near(two.ln[0].p2, P(10 + 100 * std::cos(15 * kRad), 20,
                                   5 - 100 * std::sin(15 * kRad))));
}

}  // namespace
}  // namespace vilk
