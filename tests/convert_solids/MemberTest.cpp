#include <cmath>

#include "SolidTestUtil.h"
#include "convert/Converters.h"
#include "util/MyFunc.h"

namespace vilk::test {
namespace {

constexpr double kDeg = kPi / 180;

void Member(T3DEntData& m, double x1, double y1, double x2, double y2, const CodeList& c1,
            const CodeList& c2, double f = 1, double base = 0) {
  Make3DMember(m, {1, 2, 3}, x1, y1, x2, y2, {f, base, {}, {}}, c1, c2);
}

TEST(Member, RectangleWithoutAndWithOutlines) {
  // Along +x the section's X runs along plan y and its Y up.
  T3DEntData m;
  Member(m, 0, 0, 1000, 0, CodeList{u"100", u"200", u"300", u"d"}, CodeList{u"100", u"200", u"300", u"d"});
  ASSERT_EQ(m.lnN, 5);
  ExpectPoint(m.ln[0].p1, 0, 0, 100);
  ExpectPoint(m.ln[0].p2, 1000, 0, 100);
  const double corners[4][2] = {{100, 150}, {-100, 150}, {-100, -150}, {100, -150}};
  for (int i = 0; i < 4; ++i) {
    ExpectPoint(m.ln[1 + i].p1, 0, corners[i][0], 100 + corners[i][1]);
    ExpectPoint(m.ln[1 + i].p2, 1000, corners[i][0], 100 + corners[i][1]);
  }
  EXPECT_EQ(m.ln[0].r, 1);
  EXPECT_EQ(m.ln[0].g, 2);
  EXPECT_EQ(m.ln[0].b, 3);

  T3DEntData o;
  Member(o, 0, 0, 1000, 0, CodeList{u"100", u"200", u"300", u"D"}, CodeList{u"100", u"200", u"300", u"D"});
  ASSERT_EQ(o.lnN, 13);
  // End 1's outline first, each line from a corner to the next.
  for (int i = 0; i < 4; ++i) {
    ExpectPoint(o.ln[5 + i].p1, 0, corners[i][0], 100 + corners[i][1]);
    ExpectPoint(o.ln[5 + i].p2, 0, corners[(i + 1) % 4][0], 100 + corners[(i + 1) % 4][1]);
    ExpectPoint(o.ln[9 + i].p1, 1000, corners[i][0], 100 + corners[i][1]);
  }
}

TEST(Member, ConeToTheOtherEndsAxisPoint) {
  T3DEntData m;
  Member(m, 0, 0, 500, 0, CodeList{u"0", u"100", u"100", u"T"}, CodeList{u"0", u"0"});
  ASSERT_EQ(m.lnN, 1 + 24 + 24);
  for (int i = 1; i <= 24; ++i) ExpectPoint(m.ln[i].p2, 500, 0, 0);
  // Vertex 1 of the outline lies 15 degrees round the section.
  ExpectPoint(m.ln[25].p2, 0, 50 * std::cos(15 * kDeg), 50 * std::sin(15 * kDeg));
}

TEST(Member, SectionSizesAndUnitFactor) {
  // Height and one more value: a round section 200 across, scaled by f.
  T3DEntData m;
  Member(m, 0, 0, 100, 0, CodeList{u"10", u"200", u"t"}, CodeList{u"10", u"200", u"t"}, 0.5, 7);
  ASSERT_EQ(m.lnN, 25);
  ExpectPoint(m.ln[0].p1, 0, 0, 12);
  ExpectPoint(m.ln[1].p1, 0, 50, 12);
  // Negative sizes count by their absolute value.
  T3DEntData n;
  Member(n, 0, 0, 100, 0, CodeList{u"0", u"-200", u"-100", u"d"}, CodeList{u"0"});
  ExpectPoint(n.ln[1].p1, 0, 100, 50);
}

TEST(Member, PolygonStepIsClampedAndRounded) {
  struct Case {
    const char16_t* step;
    int n;
  };
  const Case cases[] = {{u"0.5", 360}, {u"1.00005", 360}, {u"120", 4}, {u"89.99995", 4},
                        {u"7", 51},    {u"15", 24},       {u"-30", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.step));
    T3DEntData m;
    Member(m, 0, 0, 100, 0, CodeList{u"0", u"200", u"200", c.step, u"0", u"T"}, CodeList{});
    ASSERT_EQ(m.lnN, 1 + 2 * c.n);
    // The step is recomputed as 360 / n: vertex 1 of the outline.
    const double a = 360.0 / c.n * kDeg;
    ExpectPoint(m.ln[1 + c.n].p2, 0, 100 * std::cos(a), 100 * std::sin(a));
  }
}

TEST(Member, RoundSectionWithoutWidthIsTheAxisPoint) {
  for (const char16_t* h : {u"0", u"200"}) {
    SCOPED_TRACE(ToUtf8(h));
    T3DEntData m;
    Member(m, 0, 0, 100, 0, CodeList{u"0", u"0", h, u"T"}, CodeList{u"0", u"0", h, u"T"});
    ASSERT_EQ(m.lnN, 2);  // axis and one member line, no outlines
    ExpectPoint(m.ln[1].p1, 0, 0, 0);
    ExpectPoint(m.ln[1].p2, 100, 0, 0);
  }
}

TEST(Member, RotationTurnsTheOtherWayTowardMinusX) {
  // Count 4: item 3 is the rotation. Corner 0 (100, 50) turned by 30 degrees.
  const CodeList c = CodeList{u"0", u"200", u"100", u"30", u"d"};
  auto turned = [](double deg) {
    const double a = deg * kDeg;
    return std::pair{100 * std::cos(a) - 50 * std::sin(a), 100 * std::sin(a) + 50 * std::cos(a)};
  };
  T3DEntData plus;
  Member(plus, 0, 0, 1000, 0, c, c);
  const auto [u1, v1] = turned(30);
  ExpectPoint(plus.ln[1].p1, 0, u1, v1);

  // Toward -x the rotation is negated and the section's X points along -y.
  T3DEntData minus;
  Member(minus, 1000, 0, 0, 0, c, c);
  const auto [u2, v2] = turned(-30);
  ExpectPoint(minus.ln[1].p1, 1000, -u2, v2);

  // Below the x axis (angle above pi) it is negated too; above it is not.
  T3DEntData down, up;
  Member(down, 0, 0, 0, -1000, c, c);
  Member(up, 0, 0, 0, 1000, c, c);
  EXPECT_NEAR(down.ln[1].p1.z, v2, 1e-9);
  EXPECT_NEAR(up.ln[1].p1.z, v1, 1e-9);
}

TEST(Member, VerticalMemberHasHorizontalSections) {
  for (const bool rising : {true, false}) {
    SCOPED_TRACE(rising);
    const CodeList lo = CodeList{u"0", u"200", u"100", u"d"};
    const CodeList hi = CodeList{u"1000", u"200", u"100", u"d"};
    T3DEntData m;
    Member(m, 5, 5, 5, 5, rising ? lo : hi, rising ? hi : lo);
    ASSERT_EQ(m.lnN, 5);
    const double z1 = rising ? 0 : 1000, z2 = rising ? 1000 : 0;
    for (int i = 1; i <= 4; ++i) {
      EXPECT_NEAR(m.ln[i].p1.z, z1, 1e-9);
      EXPECT_NEAR(m.ln[i].p2.z, z2, 1e-9);
    }
    // Corner 0 (100, 50): X stays along plan y, Y turns onto plan -x when
    // rising (e = pi/2) and onto +x when falling (e = 3 pi/2).
    ExpectPoint(m.ln[1].p1, rising ? 5 - 50 : 5 + 50, 105, z1);
  }
}

TEST(Member, RectangleToPolygonPairsNearestCorners) {
  T3DEntData m;
  Member(m, 0, 0, 1000, 0, CodeList{u"0", u"200", u"200", u"d"}, CodeList{u"0", u"200", u"200", u"t"});
  ASSERT_EQ(m.lnN, 25);  // the polygon end leads: 24 lines
  // Vertex 0 (100, 0) is as near to corner 0 as to corner 3: the first wins.
  // Vertex 6 (0, 100) ties corners 0 and 1; vertex 7 goes to corner 1.
  const int expected[] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3};
  const double cy[] = {100, -100, -100, 100}, cz[] = {100, 100, -100, -100};
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    const int k = expected[i];
    ExpectPoint(m.ln[1 + i].p1, 0, cy[k], cz[k]);
    const double a = 15.0 * i * kDeg;
    ExpectPoint(m.ln[1 + i].p2, 1000, 100 * std::cos(a), 100 * std::sin(a));
  }
}

TEST(Member, OtherLetterIsDroppedAndGivesTheAxisPoint) {
  T3DEntData m;
  Member(m, 0, 0, 100, 0, CodeList{u"500", u"200", u"h"}, CodeList{u"500", u"200", u"200", u"D"});
  ASSERT_EQ(m.lnN, 1 + 4 + 4);
  ExpectPoint(m.ln[0].p1, 0, 0, 500);
  for (int i = 1; i <= 4; ++i) ExpectPoint(m.ln[i].p1, 0, 0, 500);
}

}  // namespace
}  // namespace vilk::test
