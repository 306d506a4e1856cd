#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "export/ModelBounds.h"

namespace vilk {
namespace {

void ExpectPoint(const T3DPoint& p, double x, double y, double z) {
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  EXPECT_EQ(p.z, z);
}

// Every corner of every kind of item, scaled; entries that name nothing
// (the model walk's rule) add nothing.
TEST(ModelBounds, CornersOfEveryHeldItemScaled) {
  T3DEntData m;
  EXPECT_TRUE(ModelBounds(m).Empty());
  m.AddLine(0, 0, 0, 1, 2, 3, -4, 5, 6);
  m.AddFace3(0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, -7);
  m.AddFace4(0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 9, 0);
  m.en.push_back(T3DEnt{ItemKind::Line, 99});
  ++m.enN;
  const Bounds b = ModelBounds(m, 2);
  ASSERT_FALSE(b.Empty());
  ExpectPoint(b.lo, -8, 0, -14);
  ExpectPoint(b.hi, 2, 18, 12);
  ExpectPoint(b.Centre(), -3, 9, -1);

  // The items at given draw positions only.
  Bounds some;
  const std::vector<int32_t> first{0, 99};
  AddItemBounds(some, m, first);
  ExpectPoint(some.lo, -4, 2, 3);
  ExpectPoint(some.hi, 1, 5, 6);
}

// The scaled box from the unscaled one is the box of the scaled corners,
// over magnitudes and scales (rounding keeps the products' order).
TEST(ModelBounds, ScaledBoxIsTheBoxOfTheScaledCorners) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> expo(-30, 300);
  for (int model = 0; model < 50; ++model) {
    T3DEntData m;
    const int e = expo(rng);
    const auto v = [&] { return std::ldexp(unit(rng), e); };
    for (int i = 0; i < 20; ++i) m.AddFace3(0, 0, 0, v(), v(), v(), v(), v(), v(), v(), v(), v());
    for (const double q : {0.1, 0.001, 0.05, 1e300, 3.0, 1e-300}) {
      const Bounds want = ModelBounds(m, q);
      const std::optional<Bounds> got = ScaledBounds(ModelBounds(m), q);
      ASSERT_TRUE(got);
      ExpectPoint(got->lo, want.lo.x, want.lo.y, want.lo.z);
      ExpectPoint(got->hi, want.hi.x, want.hi.y, want.hi.z);
    }
  }
  EXPECT_TRUE(ScaledBounds(Bounds{}, 2)->Empty());
  for (const double q : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()})
    EXPECT_FALSE(ScaledBounds(ModelBounds(T3DEntData{}), q)) << q;
}

}  // namespace
}  // namespace vilk
