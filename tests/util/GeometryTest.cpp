/*
 * Checks the plane and space geometry helpers against values worked out by hand. Many of them
 * return results through reference arguments, so a test declares its outputs once and reuses them
 * from call to call. Fixed results are compared exactly or within a few ulps, while those that
 * pass through sines and cosines get a small absolute margin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "util/MyFunc.h"

namespace vilk {
namespace {

TEST(Geometry, AngleOf) {
  EXPECT_EQ(AngleOf(0, 0), 0);
  EXPECT_EQ(AngleOf(1e-15, -1e-15), 0);
  EXPECT_DOUBLE_EQ(AngleOf(-1, 0), kPi);
  // Straight down is three quarters of a turn, about 4.712, not minus a quarter: negative angles
  // are moved up by a full turn.
  EXPECT_DOUBLE_EQ(AngleOf(0, -1), kTwoPiDecimal - kPi / 2);
  EXPECT_EQ(AngleOf(1, 1e-12), 0);
  EXPECT_EQ(AngleOf(1, -1e-12), 0);
  EXPECT_DOUBLE_EQ(AngleOf(1, 1), kPi / 4);
}

TEST(Geometry, NormalizeDeg) {
  struct Case {
    double in, out;
  };
  // A value within 1e-11 of a full turn folds to 0. -720.25 plus three turns is 359.75, and 360 *
  // 2^40 + 90 fits a double exactly, so its 90 survives.
  const Case cases[] = {{-30, 330},     {720, 0},           {360 - 1e-11, 0}, {1e-11, 0},
                        {359.5, 359.5}, {-720.25, 359.75},  {45, 45},         {360.0 * 1099511627776 + 90, 90},
                        {INFINITY, 0},  {-INFINITY, 0},     {NAN, 0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(NormalizeDeg(c.in), c.out) << c.in;
  }
  // Doubles near 1e17 are 16 apart, so only the range of the result is checked here, not its
  // value.
  for (const double huge : {1e300, -3.6e20 - 90, 1e17 + 0.5}) {
    const double r = NormalizeDeg(huge);
    EXPECT_TRUE(r >= 0 && r < 360) << huge;
  }
}

TEST(Geometry, Tolerances) {
  EXPECT_TRUE(SameReal(1, 1 + 5e-11));
  EXPECT_FALSE(SameReal(1, 1 + 2e-10));
  // The first argument counts decimals: 4 allows a difference of 1e-4. A count of 20 acts as 10
  // below, since 1e-10 still passes.
  EXPECT_TRUE(SameRealTol(4, 1, 1.0001));
  EXPECT_FALSE(SameRealTol(4, 1, 1.00011));
  EXPECT_TRUE(SameRealTol(0, 0, 1));    // equal to the tolerance counts
  EXPECT_TRUE(SameRealTol(20, 0, 1e-10));
  EXPECT_FALSE(SameRealTol(20, 0, 1.1e-10));
  EXPECT_FALSE(SameRealTol(-1, 0, 0.5));
  // Each axis is compared by itself: this point is about 1.41e-4 away along the diagonal and still
  // passes.
  EXPECT_TRUE(SamePointTol(4, 0, 0, 0.0001, -0.0001));
  EXPECT_FALSE(SamePointTol(4, 0, 0, 0.0001, 0.0002));
}

TEST(Geometry, IntersectLines) {
  double px = 0, py = 0;
  // The result is 1 when the crossing lies on both pieces, 2 when it lies beyond an end of one,
  // and 0 when there is none. Here x = 2 is past the first piece, which ends at x = 1.
  EXPECT_EQ(IntersectLines(px, py, 0, 0, 1, 0, 2, -1, 2, 1), 2);
  EXPECT_DOUBLE_EQ(px, 2);
  EXPECT_DOUBLE_EQ(py, 0);
  EXPECT_EQ(IntersectLines(px, py, 0, 0, 1, 0, 0.5, -1, 0.5, 1), 1);
  EXPECT_DOUBLE_EQ(px, 0.5);
  EXPECT_DOUBLE_EQ(py, 0);
  // first line vertical
  EXPECT_EQ(IntersectLines(px, py, 1, -1, 1, 1, 0, 0, 2, 2), 1);
  EXPECT_DOUBLE_EQ(px, 1);
  EXPECT_DOUBLE_EQ(py, 1);
  // slanted crossing outside the second piece
  EXPECT_EQ(IntersectLines(px, py, 0, 0, 2, 2, 0, 2, 0.5, 1.5), 2);
  EXPECT_DOUBLE_EQ(px, 1);
  EXPECT_DOUBLE_EQ(py, 1);

  // Marker values: a result of 0 must leave both outputs as they were.
  px = 7;
  py = 8;
  EXPECT_EQ(IntersectLines(px, py, 0, 0, 1, 1, 0, 1, 1, 2), 0);  // parallel
  EXPECT_EQ(IntersectLines(px, py, 0, 0, 0, 1, 3, 0, 3, 1), 0);  // both vertical
  // differences just under 0.5e-8 count as zero, -1.5e-8 does not
  EXPECT_EQ(IntersectLines(px, py, 0, 0, 0.4e-8, 1, 3, 0, 3, 1), 0);
  EXPECT_EQ(px, 7);
  EXPECT_EQ(py, 8);
  EXPECT_NE(IntersectLines(px, py, 0, 0, 1.6e-8, 1, 3, 0, 3, 1), 0);
}

TEST(Geometry, RotationsAndEllipses) {
  double x = 0, y = 0, z = 0;
  RotatePoint(x, y, 2, 1, 1, 1, kPi / 2);
  EXPECT_NEAR(x, 1, 1e-15);
  EXPECT_NEAR(y, 2, 1e-15);
  RotatePointDeg(x, y, 2, 1, 1, 1, 180);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 1, 1e-15);

  struct Case {
    int32_t axis;
    double ex, ey, ez;
  };
  // (1, 2, 3) turned a quarter about each axis through the origin
  const Case cases[] = {{1, 1, -3, 2}, {2, 3, 2, -1}, {3, -2, 1, 3}};
  // The centre is (10, 10, 10), so leaving out the shift to and from it would show. Axis 1 keeps x
  // and turns (y, z) from (2, 3) to (-3, 2).
  for (const auto& c : cases) {
    RotateAxis3D(x, y, z, 11, 12, 13, 10, 10, 10, kPi / 2, c.axis);
    EXPECT_NEAR(x, 10 + c.ex, 1e-14) << c.axis;
    EXPECT_NEAR(y, 10 + c.ey, 1e-14) << c.axis;
    EXPECT_NEAR(z, 10 + c.ez, 1e-14) << c.axis;
  }

  EllipsePoint(x, y, 1, 2, 3, 0.5, kPi / 2, kPi / 2);  // (0, 1.5) turned a quarter
  EXPECT_NEAR(x, 1 - 1.5, 1e-15);
  EXPECT_NEAR(y, 2, 1e-15);
  EllipsePointDeg(x, y, 0, 0, 2, 1, 0, 90);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 2, 1e-15);
  EXPECT_DOUBLE_EQ(Distance2D(1, 1, 4, 5), 5);
  double a = 1, b = 2;
  SwapReal(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST(Geometry, EllipseTangentPoint) {
  double x = 0, y = 0;
  // The tangents to the unit circle at 0 and 90 degrees are x = 1 and y = 1, which meet at (1, 1).
  EllipseTangentPoint(x, y, 0, 0, 1, 1, 0, 0, kPi / 2);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  EllipseTangentPoint(x, y, 5, 6, 1, 1, 0, 0, kPi);  // parallel tangents: the centre
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 6);
  EllipseTangentPoint(x, y, 5, 6, 2, 0.5, kPi / 2, 0, kPi / 2);  // (2, 1) turned a quarter
  EXPECT_NEAR(x, 5 - 1, 1e-12);
  EXPECT_NEAR(y, 6 + 2, 1e-12);
}

TEST(Geometry, FaceNormal) {
  T3DPoint n;
  FaceNormal(n, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(n.x, 0);
  EXPECT_EQ(n.y, 0);
  EXPECT_EQ(n.z, 1);
  // Swapping the two edges flips the normal, and edges of length 2 still give a unit vector.
  FaceNormal(n, {0, 0, 0}, {0, 2, 0}, {2, 0, 0});
  EXPECT_EQ(n.z, -1);
  FaceNormal(n, {3, 3, 3}, {3, 3, 3}, {3, 3, 3});
  EXPECT_EQ(n.x, 0);
  EXPECT_EQ(n.y, 0);
  EXPECT_EQ(n.z, 0);
  T3DPoint p{0, 0, 0};
  FaceNormal(p, p, {0, 1e-4, 0}, {0, 0, 1e-4});  // output may alias an input
  EXPECT_DOUBLE_EQ(p.x, 1);
}

}  // namespace
}  // namespace vilk
