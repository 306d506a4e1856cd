#include <cmath>

#include "ConvertTestSupport.h"
#include "convert/Converters.h"
#include "util/MyFunc.h"

namespace vilk::test {
namespace {

constexpr double kTol = 1e-9;

TElevation Upright(double px1, double py1, double px2, double py2, double ox, double oy) {
  TElevation c;
  c.elev = true;
  c.px1 = px1, c.py1 = py1, c.px2 = px2, c.py2 = py2;
  c.ox = ox, c.oy = oy;
  c.sx1 = ox, c.sy1 = oy, c.sx2 = ox, c.sy2 = oy + 100;
  return c;
}

void ExpectPoint(const T3DPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, kTol);
  EXPECT_NEAR(p.y, y, kTol);
  EXPECT_NEAR(p.z, z, kTol);
}

TEST(MapElevationPoint, UprightPlaneFollowsThePlacementLine) {
  // Placement line pointing along +y from (10, 20); origin (5, 2).
  const TElevation c = Upright(10, 20, 10, 30, 5, 2);
  ExpectPoint(MapElevationPoint(0, 8, 7, 0, c), 10, 23, 5);
  // A positive depth moves the point to the right of the line's direction.
  ExpectPoint(MapElevationPoint(0, 8, 7, 2, c), 12, 23, 5);
  // On an upright plane "h" and "v" measure depth the same way.
  ExpectPoint(MapElevationPoint(1, 8, 7, 2, c), 12, 23, 5);
  ExpectPoint(MapElevationPoint(2, 8, 7, 2, c), 12, 23, 5);
}

TEST(MapElevationPoint, LeaningPlaneByMode) {
  // Slope line at 60 degrees: the plane leans 30 degrees from the vertical.
  TElevation c = Upright(0, 0, 10, 0, 0, 0);
  c.sx2 = 100 * std::cos(kPi / 3);
  c.sy2 = 100 * std::sin(kPi / 3);
  const double t = std::tan(kPi / 6);
  const double cs = std::cos(kPi / 6), sn = std::sin(kPi / 6);
  ExpectPoint(MapElevationPoint(0, 4, 10, 0, c), 4, 10 * t, 10);
  // Plain depth is horizontal.
  ExpectPoint(MapElevationPoint(0, 4, 10, 3, c), 4, 10 * t - 3, 10);
  // "h": depth perpendicular to the leaning plane.
  ExpectPoint(MapElevationPoint(1, 4, 10, 3, c), 4, 10 * t - 3 * cs, 10 + 3 * sn);
  // "v": heights are lengths along the plane.
  ExpectPoint(MapElevationPoint(2, 4, 10, 3, c), 4, -3 * cs + 10 * sn, 3 * sn + 10 * cs);

  // The slope line starting above the origin: heights still count from oy.
  c.sy1 = 1;
  c.sy2 += 1;
  ExpectPoint(MapElevationPoint(0, 4, 10, 0, c), 4, 9 * t, 10);
  ExpectPoint(MapElevationPoint(2, 4, 10, 0, c), 4, 9 * sn, 9 * cs + 1);
}

TEST(MapElevationPoint, HeightAboveTheSlopeStartRoundsAsEachModeAddsIt) {
  // With z = 0.9 after the turn, "v" adds sy1 and then takes oy away,
  // (0.9 + 0.1) - 0.3 = 0.7; the plain mode adds the difference,
  // 0.9 + (0.1 - 0.3), one unit in the last place above 0.7.
  TElevation c = Upright(0, 0, 10, 0, 0.3, 0.3);
  c.sy1 = 0.1;
  c.sy2 = 100.1;
  EXPECT_EQ(MapElevationPoint(2, 0, 1.0, 0, c).z, 0.7);
  EXPECT_EQ(MapElevationPoint(0, 0, 1.0, 0, c).z, 0.9 + (0.1 - 0.3));
  EXPECT_NE(0.7, 0.9 + (0.1 - 0.3));
}

TEST(MapElevationPoint, NearlyHorizontalSlopeLineStandsUpright) {
  TElevation c = Upright(0, 0, 10, 0, 0, 0);
  c.sx2 = 100;
  c.sy2 = 1;  // about 0.6 degrees
  ExpectPoint(MapElevationPoint(0, 4, 10, 3, c), 4, -3, 10);
  c.sy2 = 2;  // about 1.1 degrees: a real (if extreme) lean
  EXPECT_GT(std::fabs(MapElevationPoint(0, 4, 10, 3, c).y + 3), 1);
}

struct WallCase {
  const char16_t* name;
  const char16_t* code1;
  const char16_t* code2;
  std::vector<Seg> want;
};

TEST(Make3DLine, PlanWallOutlines) {
  const std::vector<WallCase> cases = {
      {u"no codes", u"", u"", {{0, 0, 0, 10, 0, 0}}},
      {u"0,2400 both",
       u"0,2400",
       u"0,2400",
       {{0, 0, 0, 10, 0, 0},
        {0, 0, 2400, 10, 0, 2400},
        {0, 0, 2400, 0, 0, 0},
        {10, 0, 2400, 10, 0, 0}}},
      {u"2400,0 both",
       u"2400,0",
       u"2400,0",
       {{0, 0, 2400, 10, 0, 2400},
        {0, 0, 0, 10, 0, 0},
        {0, 0, 0, 0, 0, 2400},
        {10, 0, 0, 10, 0, 2400}}},
      {u"one height, other end bare", u"2400", u"", {{0, 0, 2400, 10, 0, 0}}},
      {u"letter second item", u"2400h", u"", {{0, 0, 2400, 10, 0, 0}, {0, 0, 0, 0, 0, 2400}}},
      {u"equal heights", u"1000,1000", u"1000,1000", {{0, 0, 1000, 10, 0, 1000}}},
      {u"two and one", u"0,2400", u"500", {{0, 0, 0, 10, 0, 500}, {0, 0, 2400, 0, 0, 0}}},
  };
  for (const WallCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    T3DEntData m;
    const CodeList c1(c.code1), c2(c.code2);
    Make3DLine(m, {1, 2, 3}, 0, 0, 10, 0, {1, 0, {}, {}}, c1, c2);
    ExpectLines(m, c.want);
    for (int32_t i = 0; i < m.lnN; ++i) {
      EXPECT_EQ(m.ln[i].r, 1);
      EXPECT_EQ(m.ln[i].g, 2);
      EXPECT_EQ(m.ln[i].b, 3);
    }
    EXPECT_EQ(m.f3N + m.f4N, 0);
  }
}

TEST(Make3DLine, UnitFactorAndBaseLevel) {
  T3DEntData m;
  const CodeList c(u"0,2400");
  Make3DLine(m, {0, 0, 0}, 1, 2, 3, 4, {0.01, 5, {}, {}}, c, c);
  ExpectLines(m, {{1, 2, 5, 3, 4, 5}, {1, 2, 29, 3, 4, 29}, {1, 2, 29, 1, 2, 5}, {3, 4, 29, 3, 4, 5}});
}

TEST(Make3DLine, ElevationWallStandsOnThePlacementLine) {
  // Placement line from (100, 200) along +x, origin (3, 4), base level 1.
  const TElevation ctx = Upright(100, 200, 110, 200, 3, 4);
  T3DEntData m;
  const CodeList none;
  Make3DLine(m, {0, 0, 0}, 5, 6, 8, 6, {0.001, 1, ctx, {}}, none, none);
  ExpectLines(m, {{102, 200, 3, 105, 200, 3}});

  // Depths 0 and 2.4 at both ends: the outline of a slab 2.4 deep.
  T3DEntData w;
  const CodeList c(u"0,2400");
  Make3DLine(w, {0, 0, 0}, 5, 6, 8, 6, {0.001, 1, ctx, {}}, c, c);
  ExpectLines(w, {{102, 200, 3, 105, 200, 3},
                  {102, 197.6, 3, 105, 197.6, 3},
                  {102, 197.6, 3, 102, 200, 3},
                  {105, 197.6, 3, 105, 200, 3}});
}

TEST(Make3DLine, LineBelowTheSlopeStartIsPlacedUpright) {
  TElevation ctx = Upright(0, 0, 10, 0, 0, 0);
  ctx.sy1 = 5;
  ctx.sx2 = 50;
  ctx.sy2 = 5 + 100 * std::sin(kPi / 3);
  const CodeList none;
  T3DEntData below;
  Make3DLine(below, {0, 0, 0}, 1, 2, 1, 8, {1, 0, ctx, {}}, none, none);
  ExpectLines(below, {{1, 0, 2, 1, 0, 8}});

  // Within 1e-4 of the start still counts as on it: the lean is kept.
  T3DEntData above;
  Make3DLine(above, {0, 0, 0}, 1, 5 - 1e-5, 1, 8, {1, 0, ctx, {}}, none, none);
  ASSERT_EQ(above.lnN, 1);
  EXPECT_NEAR(above.ln[0].p2.y, 3 * std::tan(kPi / 6), 1e-9);
}

TEST(Make3DLine, ElevationLetterChoosesTheDepthMode) {
  TElevation ctx = Upright(0, 0, 10, 0, 0, 0);
  ctx.sx2 = 100 * std::cos(kPi / 3);
  ctx.sy2 = 100 * std::sin(kPi / 3);
  const CodeList h(u"0,3,h"), none;
  T3DEntData m;
  Make3DLine(m, {0, 0, 0}, 4, 10, 6, 10, {1, 0, ctx, {}}, h, none);
  // The second end has no code; the first has depths 0 and 3 measured "h".
  ASSERT_EQ(m.lnN, 2);
  const T3DPoint want = MapElevationPoint(1, 4, 10, 3, ctx);
  ExpectPoint(m.ln[1].p1, want.x, want.y, want.z);
}

}  // namespace
}  // namespace vilk::test
