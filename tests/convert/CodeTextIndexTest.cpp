#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ConvertTestSupport.h"
#include "convert/CodeTextIndex.h"

namespace vilk::test {
namespace {

// Every lookup of the index must give the text the backwards scan gives.
void ExpectAgreement(const TJGdata& jg, const std::vector<T2DPoint>& points) {
  CodeTextIndex index;
  index.Build(jg);
  int32_t found = 0;
  for (const T2DPoint& p : points) {
    for (const int32_t k : {0, 3, 18, 21, 37, 1}) {
      const int32_t want = ScanCodeText(jg, k, p.x, p.y);
      ASSERT_EQ(index.Find(k, p.x, p.y), want)
          << "layer " << k << " at (" << p.x << ", " << p.y << ")";
      found += want >= 0;
    }
  }
  EXPECT_GT(found, 0);
}

TEST(CodeTextIndex, AgreesWithTheBackwardsScanOnAGeneratedDrawing) {
  TJGdata jg;
  gen::GenerateDrawing(jg, 3000, 7);
  // Queries at every text and every line end, and around them by fractions
  // of the tolerance and just beyond it, which crosses the integer grid.
  std::vector<T2DPoint> points;
  const double steps[] = {0, 1e-4, -1e-4, 0.5e-4, -0.7e-4, 1.5e-4, -2e-4};
  const auto around = [&](double x, double y) {
    for (const double dx : steps) {
      for (const double dy : {0.0, 1e-4, -1e-4, 1.5e-4}) points.push_back({x + dx, y + dy});
    }
  };
  for (int32_t i = 0; i < jg.EntTextN; i += 3) around(jg.EntText[i].x1, jg.EntText[i].y1);
  for (int32_t i = 0; i < jg.EntLineN; i += 5) around(jg.EntLine[i].x2, jg.EntLine[i].y2);
  ExpectAgreement(jg, points);
}

TEST(CodeTextIndex, ToleranceIsInclusiveAcrossCellBorders) {
  TJGdata jg;
  // Texts just either side of the cell border at x = 1 and at y = -1.
  gen::TextAt(jg, {}, 8, 1 - 0.5e-4, -1, u"a");
  gen::TextAt(jg, {}, 8, 1 + 0.5e-4, -1 + 1e-4, u"b");
  gen::TextAt(jg, {}, 8, 1, -1 - 1e-4, u"c");
  gen::TextAt(jg, {}, 9, 0.0001, 2, u"d");
  CodeTextIndex index;
  index.Build(jg);
  // The latest text within reach wins, whichever cell holds it.
  EXPECT_EQ(index.Find(0, 1 - 0.5e-4, -1), 2);
  EXPECT_EQ(index.Find(0, 1 + 0.5e-4, -1 + 1e-4), 1);
  EXPECT_EQ(index.Find(0, 1 - 0.6e-4, -1 + 1e-4), 0);
  // A difference of exactly 1e-4 still matches.
  EXPECT_EQ(index.Find(0, 0, 2), 3);
  EXPECT_EQ(index.Find(0, 0.0002, 2), 3);
  EXPECT_EQ(index.Find(0, 0.00020000000000001, 2), -1);
  EXPECT_EQ(index.Find(1, 0, 2), -1);
  ExpectAgreement(jg, {{1, -1}, {0.99995, -1}, {1.0001, -1.0001}, {0, 2}, {0.0002, 2}});
}

// Texts crowded closer than the cells, on cell borders and around the
// points looked up (ties, exact tolerance steps, duplicates).
TEST(CodeTextIndex, AgreesWhereTextsCrowd) {
  TJGdata jg;
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int> step(-40, 40);
  std::vector<T2DPoint> points;
  for (int i = 0; i < 3000; ++i) {
    // Multiples of 0.25e-4 around a cell border at 0.0005.
    const double x = 0.0005 + step(rng) * 0.25e-4, y = -0.0005 + step(rng) * 0.25e-4;
    gen::TextAt(jg, {}, i % 2 == 0 ? 8 : 9, x, y, u"1");
    points.push_back({x + 1e-4, y});
    points.push_back({x, y - 1e-4});
    points.push_back({x + 0.5e-4, y + 1.25e-4});
  }
  ExpectAgreement(jg, points);
}

TEST(CodeTextIndex, AgreesAtLargeMagnitudes) {
  // Where the spacing of doubles nears the tolerance, the rounding of the
  // tolerance test itself decides; the index must follow it exactly.
  TJGdata jg;
  std::vector<T2DPoint> points;
  for (const double base : {std::ldexp(1.0, 30), std::ldexp(1.0, 39), std::ldexp(1.0, 40),
                            std::ldexp(1.0, 41), 1e12, -std::ldexp(1.0, 40)}) {
    double x = base;
    for (int i = 0; i < 12; ++i) x = std::nextafter(x, -INFINITY);
    for (int i = 0; i < 24; ++i) {
      if (i % 3 == 0) gen::TextAt(jg, {}, 8, x, 0.3, u"1");
      points.push_back({x, 0.3});
      points.push_back({x - 1e-4, 0.3});
      points.push_back({x + 1e-4, 0.3});
      x = std::nextafter(x, INFINITY);
    }
  }
  ExpectAgreement(jg, points);
}

TEST(CodeTextIndex, HostileCoordinatesAndLayers) {
  TJGdata jg;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  gen::TextAt(jg, {}, 8, nan, nan, u"1");
  gen::TextAt(jg, {}, 8, -inf, 0, u"2");
  gen::TextAt(jg, {}, 8, 1e300, -1e300, u"3");
  gen::TextAt(jg, {}, 8, 1e300, -1e300 + 1, u"4");  // equal in double
  gen::TextAt(jg, {1, -16, 1, 1}, 8, 0, 0, u"5");   // odd fields, key 0
  gen::TextAt(jg, {2000000000, 5, 1, 1}, 8, 0, 0, u"6");
  ExpectAgreement(jg, {{nan, 0}, {0, nan}, {-inf, 0}, {inf, inf}, {1e300, -1e300}, {0, 0}});
  CodeTextIndex index;
  index.Build(jg);
  EXPECT_EQ(index.Find(0, 1e300, -1e300), 3);
  EXPECT_EQ(index.Find(0, 0, 0), 4);
  // Only the layer keys the driver walks are indexed.
  EXPECT_EQ(index.Find(-1, 0, 0), -1);
  EXPECT_EQ(index.Find(256, 0, 0), -1);
}

}  // namespace
}  // namespace vilk::test
