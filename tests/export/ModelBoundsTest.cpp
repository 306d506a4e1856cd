#include "export/ModelBounds.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace vilk
