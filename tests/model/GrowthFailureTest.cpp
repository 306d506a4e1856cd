// A store whose arrays cannot grow keeps its counts, adds nothing and says
// it ran out of memory.
#include <gtest/gtest.h>

#include "model/T3DEntData.h"
#include "support/AllocationFailure.h"

namespace vilk {
namespace {

// Appends with every allocation failing.
template <class F>
void Starved(F add) {
  test::FailAllocationsFrom(0);
  add();
  test::AllowAllocations();
}

TEST(ModelStoreGrowth, FailedGrowthAddsNothing) {
  T3DEntData m;
  Starved([&] { m.AddLine(1, 2, 3, 0, 0, 0, 1, 1, 1); });  // the line array cannot grow
  EXPECT_EQ(m.lnN, 0);
  EXPECT_EQ(m.enN, 0);
  EXPECT_TRUE(m.outOfMemory);
  EXPECT_FALSE(m.Whole());
  m.DataInit();
  EXPECT_TRUE(m.Whole());

  // Room for quadrilaterals but none in the draw order: the quadrilateral
  // is not counted either.
  m.AddFace4(0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0);
  for (int i = 0; i < 998; ++i) m.AddLine(0, 0, 0, 0, 0, 0, i, 0, 0);
  m.AddFace3(0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  ASSERT_EQ(m.enN, 1000);
  Starved([&] { m.AddFace4(0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0); });
  EXPECT_EQ(m.f4N, 1);
  EXPECT_EQ(m.enN, 1000);
  EXPECT_TRUE(m.outOfMemory);

  // The store carries on where it stood.
  m.AddFace4(0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0);
  ASSERT_EQ(m.enN, 1001);
  EXPECT_EQ(m.f4N, 2);
  EXPECT_EQ(m.en[1000].et, ItemKind::Quadrilateral);
  EXPECT_EQ(m.en[1000].en, 1);
  EXPECT_EQ(m.enN, m.lnN + m.f3N + m.f4N);
}

// A growth that needs a new chunk and cannot have it leaves the store as
// it stood, and it carries on once memory is back.
TEST(ModelStoreGrowth, FailedChunkAddsNothing) {
  T3DEntData m;
  // The last step of 1000 that the first chunk holds whole.
  const auto held = static_cast<int32_t>(ChunkedArray<T3DLine>::kChunk / 1000 * 1000);
  for (int32_t i = 0; i < held; ++i) m.AddLine(1, 2, 3, 0, 0, 0, i, 0, 0);
  Starved([&] { m.AddLine(1, 2, 3, 0, 0, 0, -1, 0, 0); });
  EXPECT_TRUE(m.outOfMemory);
  EXPECT_EQ(m.lnN, held);
  EXPECT_EQ(m.enN, held);
  m.AddLine(1, 2, 3, 0, 0, 0, held, 0, 0);
  ASSERT_EQ(m.lnN, held + 1);
  for (int32_t i = 0; i <= held; ++i) ASSERT_EQ(m.ln[static_cast<size_t>(i)].p2.x, i) << i;
}

}  // namespace
}  // namespace vilk
