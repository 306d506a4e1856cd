/*
 * Checks how curves become flat pieces: first the helpers that choose a segment count and place
 * points along an arc, then the T3DEntData builders that turn an arc into triangles,
 * quadrilaterals or lines. The builder tests fill a store and read its records back by index, so
 * the order of the segments matters as well as their corners. Expected counts come from dividing
 * the sweep by the segment angle in degrees, and flat faces are tested for facing up through the z
 * part of their normal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/ArcPoints.h"
#include "model/T3DEntData.h"
#include "util/MyFunc.h"

namespace vilk {
namespace {

constexpr double kQuarter = kPi / 2;
constexpr double kTol = 1e-9;

void ExpectAt(const T3DPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, kTol);
  EXPECT_NEAR(p.y, y, kTol);
  EXPECT_NEAR(p.z, z, kTol);
}

bool Finite(const T3DPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The 0.99 thresholds below need a normal of unit length: a flat face scores 1 when its corners
// run counterclockwise seen from above and -1 when they run clockwise. The bare cross product of a
// 15 degree slice of a unit circle would be about 0.26.
double NormalZ(const T3DPoint& a, const T3DPoint& b, const T3DPoint& c) {
  T3DPoint n;
  FaceNormal(n, a, b, c);
  return n.z;
}

TEST(SegmentCount, RoundsHalfToEvenWithFloorAndCap) {
  struct Case {
    // The quotient is rounded first and limited afterwards: 2.5 goes to the even 2 and is then
    // raised to 4, while 6.5 goes to 6 and 7.5 to 8. Infinity falls to the floor of 4, unlike the
    // huge but finite 1e300, which takes the cap.
    double q;
    int32_t n;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {2.5, 4},  {6.5, 6},   {5.5, 6},   {7.5, 8},         {9.73, 10}, {6.4999, 6},
      {1, 4},    {0, 4},     {-9, 4},    {4.5, 4},         {24, 24},   {99999.4, 99999},
      {1e300, kMaxCurveSegments},        {inf, 4},         {-inf, 4},
      {std::numeric_limits<double>::quiet_NaN(), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentCountOf(c.q), c.n) << "q = " << c.q;

  EXPECT_EQ(ArcSegmentCount(2 * kPi, 15), 24);
  EXPECT_EQ(ArcSegmentCount(2 * kPi, 37), 10);  // 9.73
  EXPECT_EQ(ArcSegmentCount(kQuarter, 90), 4);  // 1, raised
}

TEST(ArcWalk, PointsRunFromStartOverTheSweep) {
  // Starting with 50 entries shows that the vector is cut to fit: six segments need seven points.
  // With centre (2, 3) and semi-axes 4 and 4 * 0.5 = 2, the half turn runs from x = 2 + 4 to x = 2
  // - 4.
  std::vector<T2DPoint> p(50);
  ArcPoints(p, 2, 3, 4, 0.5, 0, 0, kPi, 6);
  ASSERT_EQ(p.size(), 7u);
  EXPECT_NEAR(p[0].x, 6, kTol);
  EXPECT_NEAR(p[3].y, 5, kTol);  // second semi-axis 2 at a quarter turn
  EXPECT_NEAR(p[6].x, -2, kTol);

  double sa = 1, da = -0.25;
  // A negative sweep is turned round by starting from its other end: 1 - 0.25 = 0.75, then +0.25.
  // These values are exact in binary, so plain equality holds.
  PositiveSweep(sa, da);
  EXPECT_EQ(sa, 0.75);
  EXPECT_EQ(da, 0.25);
}

TEST(AddFaceC, FullEllipseIsTwentyFourTrianglesAroundTheCentre) {
  // With zf 100 the sweep has no effect: zero, positive and negative values must all give the
  // whole ellipse, 360 / 15 = 24 segments.
  for (double da : {0.0, 1.0, -3.0}) {
    T3DEntData m;
    m.AddFaceC(1, 2, 3, 10, 20, 5, 4, 0.5, 0.3, da, 0.2, 100, 15);
    ASSERT_EQ(m.f3N, 24);
    EXPECT_EQ(m.enN, 24);
    ExpectAt(m.f3[0].p1, m.f3[23].p2.x, m.f3[23].p2.y, 5);  // closes on itself
    for (int j = 0; j < 24; ++j) {
      ExpectAt(m.f3[j].p3, 10, 20, 5);
      EXPECT_GT(NormalZ(m.f3[j].p1, m.f3[j].p2, m.f3[j].p3), 0.99);
    }
  }
}

TEST(AddFaceC, SectorStartsAtTheFirstAxisAndEndsAtTheCentre) {
  T3DEntData m;
  m.AddFaceC(0, 0, 0, 1, 2, 3, 10, 1, 0, kQuarter, 0, 0, 15);
  ASSERT_EQ(m.f3N, 6);
  ExpectAt(m.f3[0].p1, 11, 2, 3);
  ExpectAt(m.f3[0].p2, 1 + 10 * std::cos(kPi / 12), 2 + 10 * std::sin(kPi / 12), 3);
  ExpectAt(m.f3[0].p3, 1, 2, 3);
  ExpectAt(m.f3[5].p2, 1, 12, 3);
}

TEST(AddFaceC, NegativeSweepBuildsTheSameArc) {
  T3DEntData a, b;
  a.AddFaceC(0, 0, 0, 0, 0, 0, 1, 1, 0, kQuarter, 0, 0, 15);
  // Starting at a quarter turn and sweeping back by one covers the arc from 0 to kQuarter, so the
  // triangles must match one by one, in the same order.
  b.AddFaceC(0, 0, 0, 0, 0, 0, 1, 1, kQuarter, -kQuarter, 0, 0, 15);
  ASSERT_EQ(a.f3N, b.f3N);
  for (int j = 0; j < a.f3N; ++j) {
    ExpectAt(b.f3[j].p1, a.f3[j].p1.x, a.f3[j].p1.y, 0);
    ExpectAt(b.f3[j].p2, a.f3[j].p2.x, a.f3[j].p2.y, 0);
  }
}

TEST(AddFaceC, SegmentAndTangentFansMeetAtTheirCorner) {
  struct Case {
    double sa, da, zf;
    double x, y;  // the corner every triangle shares
    int32_t n;
  };
  // The arc joins (1, 0) and (0, 1), so its chord midpoint is (0.5, 0.5) and its end tangents x =
  // 1 and y = 1 cross at (1, 1). The last row is the same arc given backwards; zf 7 picks the
  // tangent corner just as 10 does.
  const Case cases[] = {
      {0, kQuarter, 5, 0.5, 0.5, 6},   // chord midpoint
      {0, kQuarter, 10, 1, 1, 6},      // crossing of the end tangents
      {kQuarter, -kQuarter, 7, 1, 1, 6},
  };
  for (const Case& c : cases) {
    T3DEntData m;
    m.AddFaceC(0, 0, 0, 0, 0, 2, 1, 1, c.sa, c.da, 0, c.zf, 15);
    ASSERT_EQ(m.f3N, c.n) << "zf " << c.zf;
    for (int j = 0; j < m.f3N; ++j) {
      ExpectAt(m.f3[j].p3, c.x, c.y, 2);
      EXPECT_GT(NormalZ(m.f3[j].p1, m.f3[j].p2, m.f3[j].p3), 0.99) << "zf " << c.zf;
    }
  }
  // The tangent fan walks each segment backwards. For a half turn the
  // tangents are parallel and the corner is the centre; that fan then turns
  // clockwise, as the corner order is kept.
  T3DEntData m;
  m.AddFaceC(0, 0, 0, 0, 0, 0, 1, 1, 0, kQuarter, 0, 10, 15);
  // The corner (1, 1) lies outside the curve, so the arc's start has to be p2 and not p1 for the
  // triangle to face up.
  ExpectAt(m.f3[0].p2, 1, 0, 0);
  T3DEntData h;
  h.AddFaceC(0, 0, 0, 0, 0, 0, 1, 1, 0, kPi, 0, 10, 15);
  ASSERT_EQ(h.f3N, 12);
  for (int j = 0; j < h.f3N; ++j) ExpectAt(h.f3[j].p3, 0, 0, 0);
}

TEST(Builders, SegmentCountFollowsSweepAndAngle) {
  const double unit = 15 * kPi / 180;
  // The ties must be exact for the half-to-even rule to show.
  ASSERT_EQ(2.5 * unit / unit, 2.5);
  ASSERT_EQ(6.5 * unit / unit, 6.5);
  struct Case {
    double da, ba;
    int32_t n;
  };
  const Case cases[] = {
      {2 * kPi, 37, 10}, {kQuarter, 90, 4}, {2.5 * unit, 15, 4},
      {6.5 * unit, 15, 6}, {0, 15, 4},
  };
  for (const Case& c : cases) {
    T3DEntData m;
    m.AddFaceC(0, 0, 0, 0, 0, 0, 1, 1, 0, c.da, 0, 0, c.ba);
    // The heights 0 and 1 must differ, or AddFaceE would add lines. It and AddFaceD then add one
    // quadrilateral per segment each, hence 2 * n below.
    m.AddFaceE(0, 0, 0, 0, 0, 0, 1, 1, 1, 0, c.da, 0, 0, c.ba);
    m.AddFaceD(0, 0, 0, 0, 0, 0, 0, 2, 1, 0, c.da, 0, 1, c.ba);
    EXPECT_EQ(m.f3N, c.n) << "da " << c.da << " ba " << c.ba;
    EXPECT_EQ(m.f4N, 2 * c.n);
  }
}

TEST(Builders, SegmentCountIsCappedForHugeSweeps) {
  T3DEntData m;
  // A sweep of 1e9 radians in steps of one degree would ask for some 57 billion segments. Equal
  // heights give one line per segment, so lnN shows the capped count directly.
  m.AddFaceE(0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1e9, 0, 0, 1);
  EXPECT_EQ(m.lnN, kMaxCurveSegments);
}

TEST(Builders, NonFiniteArcsAddNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {nan, inf, -inf}) {
    T3DEntData m;
    m.AddFaceC(0, 0, 0, 0, 0, 0, 1, 1, 0, v, 0, 0, 15);  // sweep
    m.AddFaceC(0, 0, 0, v, 0, 0, 1, 1, 0, 1, 0, 7, 15);  // centre
    m.AddFaceD(1, 0, 0, 0, 0, 0, 0, v, 1, 0, 1, 0, 1, 15);  // radius
    EXPECT_EQ(m.enN, 0) << v;

    // A segment angle that is no number still walks a finite arc.
    m.AddFaceE(0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, v);
    EXPECT_EQ(m.f4N, 4) << v;
  }
}

TEST(AddFaceE, EqualHeightsGiveLinesOtherwiseAnOutwardWall) {
  T3DEntData m;
  m.AddFaceE(0, 0, 0, 0, 0, 3, 3 + 1e-11, 1, 1, 0, kQuarter, 0, 0, 15);
  EXPECT_EQ(m.lnN, 6);
  EXPECT_EQ(m.enN, 6);
  ExpectAt(m.ln[0].p1, 1, 0, 3);

  T3DEntData w;
  w.AddFaceE(0, 0, 0, 5, 5, 0, 2, 1, 0.5, 0, 0, 0.4, 100, 15);
  ASSERT_EQ(w.f4N, 24);
  EXPECT_EQ(w.lnN, 0);
  for (int j = 0; j < w.f4N; ++j) {
    const T3DFace4& f = w.f4[j];
    // Two corners at height 0 and two at height 2 add up to 4.
    EXPECT_EQ(f.p1.z + f.p2.z + f.p3.z + f.p4.z, 4);
    T3DPoint n;
    FaceNormal(n, f.p1, f.p2, f.p3);
    // The centre is (5, 5), so p1 + p2 - 10 is twice the offset of that edge's midpoint from it. A
    // positive dot product with the normal means the wall faces outward.
    EXPECT_GT(n.x * (f.p1.x + f.p2.x - 10) + n.y * (f.p1.y + f.p2.y - 10), 0) << j;
  }
}

TEST(AddFaceD, InnerFlatnessKeepsTheBandEquallyWideForSt1) {
  for (int32_t st : {0, 1}) {
    T3DEntData m;
    // The band is 10 - 8 = 2 wide on the first axis. For st 1 the inner second semi-axis is 10 *
    // 0.5 - 2 = 3, for st 0 it is 8 * 0.5 = 4.
    m.AddFaceD(st, 0, 0, 0, 0, 0, 1, 10, 0.5, kQuarter, kQuarter, 0, 8, 15);
    ASSERT_EQ(m.f4N, 6);
    ExpectAt(m.f4[0].p1, 0, 5, 1);                     // outer, second axis
    ExpectAt(m.f4[0].p4, 0, st == 1 ? 3 : 4, 1);       // inner: 0.375 or 0.5 of 8
    ExpectAt(m.f4[5].p3, -8, 0, 1);  // first axis always ri
  }
}

TEST(AddFaceD, ZeroInnerRadiusClosesAsAFanAtTheCentre) {
  for (double he : {0.5, 1.0}) {  // 1 would divide zero by zero
    T3DEntData m;
    m.AddFaceD(1, 0, 0, 0, 3, 4, 1, 10, he, 0, 2 * kPi, 0.3, 0, 15);
    ASSERT_EQ(m.f4N, 24) << he;
    for (int j = 0; j < m.f4N; ++j) {
      const T3DFace4& f = m.f4[j];
      ASSERT_TRUE(Finite(f.p3) && Finite(f.p4));
      ExpectAt(f.p3, 3, 4, 1);
      ExpectAt(f.p4, 3, 4, 1);
      // p3 and p4 coincide here, so the normal has to come from the first three corners.
      EXPECT_GT(NormalZ(f.p1, f.p2, f.p3), 0.99);
    }
  }
}

TEST(AddFaceD, BandFacesUp) {
  T3DEntData m;
  // The negative sweep is the point of this case: walked as given, from 2 down to -2, the band
  // would face down.
  m.AddFaceD(1, 0, 0, 0, 0, 0, 0, 10, 0.7, 2, -4, 1.1, 6, 15);
  ASSERT_GT(m.f4N, 0);
  for (int j = 0; j < m.f4N; ++j)
    EXPECT_GT(NormalZ(m.f4[j].p1, m.f4[j].p2, m.f4[j].p3), 0.99) << j;
}

}  // namespace
}  // namespace vilk
