#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model/T3DEntData.h"

namespace vilk {
namespace {

bool Same(const T3DPoint& a, const T3DPoint& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Lists the draw order as pairs of kind and index. It stops at enN because en also holds spare
// entries past that count.
std::vector<std::pair<int, int>> Order(const T3DEntData& m) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < m.enN; ++i) out.emplace_back(static_cast<int>(m.en[i].et), m.en[i].en);
  return out;
}

TEST(ModelStore, StartsEmptyAndGrowsInStepsOfThousand) {
  T3DEntData m;
  EXPECT_EQ(m.enN + m.lnN + m.f3N + m.f4N, 0);
  EXPECT_TRUE(m.en.empty() && m.ln.empty() && m.f3.empty() && m.f4.empty());

  m.AddFace3(1, 2, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  EXPECT_EQ(m.f3N, 1);
  EXPECT_EQ(m.enN, 1);
  EXPECT_EQ(m.en[0].et, ItemKind::Triangle);
  EXPECT_EQ(m.en[0].en, 0);
  EXPECT_EQ(m.f3.size(), 1000u);
  EXPECT_TRUE(m.ln.empty());

  // One triangle and 999 lines fill the first 1000 entries of en, while ln still has one place
  // left. The next line therefore grows en alone, and the one after it grows ln.
  for (int i = 0; i < 999; ++i) m.AddLine(0, 0, 0, i, 0, 0, i, 1, 0);
  EXPECT_EQ(m.lnN, 999);
  EXPECT_EQ(m.ln.size(), 1000u);
  EXPECT_EQ(m.en.size(), 1000u);  // 1000 entries so far
  m.AddLine(0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(m.ln.size(), 1000u);
  EXPECT_EQ(m.en.size(), 2000u);  // the 1001st entry
  m.AddLine(0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(m.lnN, 1001);
  EXPECT_EQ(m.ln.size(), 2000u);
  EXPECT_EQ(m.en[1001].et, ItemKind::Line);
  EXPECT_EQ(m.en[1001].en, 1000);
  EXPECT_EQ(m.enN, m.lnN + m.f3N + m.f4N);

  m.DataInit();
  EXPECT_EQ(m.enN + m.lnN + m.f3N + m.f4N, 0);
  EXPECT_TRUE(m.en.empty() && m.ln.empty() && m.f3.empty() && m.f4.empty());
}

TEST(ModelStore, DrawOrderFollowsMixedAppends) {
  T3DEntData m;
  const T3DPoint a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
  m.AddLine(1, 1, 1, a, b);
  m.AddFace3(2, 2, 2, a, b, c);
  m.AddLine(3, 3, 3, a, a);  // degenerate, stored like any other
  m.AddFace4(4, 4, 4, a, b, c, d);
  // The index counts within each kind: the second line is {1, 1} although it is third in the draw
  // order.
  const std::vector<std::pair<int, int>> want{{1, 0}, {2, 0}, {1, 1}, {3, 0}};
  EXPECT_EQ(Order(m), want);
  EXPECT_EQ(m.lnN, 2);
  EXPECT_EQ(m.f3N, 1);
  EXPECT_EQ(m.f4N, 1);
  EXPECT_EQ(m.ln[1].r, 3);
  EXPECT_TRUE(Same(m.ln[1].p1, a) && Same(m.ln[1].p2, a));
}

TEST(ModelStore, CoordinateAndPointFormsStoreTheSameRecords) {
  // Colours outside 0 to 255 are kept as given.
  T3DEntData m;
  const T3DPoint p1{1.5, -2, 3}, p2{4, 5.25, -6}, p3{7, 8, 9.125}, p4{-10, 11, 12};
  m.AddLine(-1, 300, 7, p1, p2);
  m.AddLine(-1, 300, 7, 1.5, -2, 3, 4, 5.25, -6);
  m.AddFace3(9, 8, 7, p1, p2, p3);
  m.AddFace3(9, 8, 7, 1.5, -2, 3, 4, 5.25, -6, 7, 8, 9.125);
  m.AddFace4(5, 6, 7, p1, p2, p3, p4);
  m.AddFace4(5, 6, 7, 1.5, -2, 3, 4, 5.25, -6, 7, 8, 9.125, -10, 11, 12);
  ASSERT_EQ(m.lnN, 2);
  ASSERT_EQ(m.f3N, 2);
  ASSERT_EQ(m.f4N, 2);
  for (const auto& l : {m.ln[0], m.ln[1]}) {
    EXPECT_EQ(l.r, -1);
    EXPECT_EQ(l.g, 300);
    EXPECT_EQ(l.b, 7);
    EXPECT_TRUE(Same(l.p1, p1) && Same(l.p2, p2));
  }
  for (const auto& f : {m.f3[0], m.f3[1]}) {
    // Packs the three channels into one number so that a single check compares them; channels
    // below 1000 do not overlap.
    EXPECT_EQ(f.r + f.g * 1000 + f.b * 1000000, 9 + 8000 + 7000000);
    EXPECT_TRUE(Same(f.p1, p1) && Same(f.p2, p2) && Same(f.p3, p3));
  }
  for (const auto& f : {m.f4[0], m.f4[1]}) {
    EXPECT_EQ(f.r + f.g * 1000 + f.b * 1000000, 5 + 6000 + 7000000);
    EXPECT_TRUE(Same(f.p1, p1) && Same(f.p2, p2) && Same(f.p3, p3) && Same(f.p4, p4));
  }
}

TEST(ModelStore, ItemsWithNonFiniteCoordinatesAreDropped) {
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (double v : bad) {
    // Every coordinate slot of every kind in turn.
    for (int slot = 0; slot < 12; ++slot) {
      double c[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
      c[slot] = v;
      T3DEntData m;
      if (slot < 6) m.AddLine(1, 2, 3, c[0], c[1], c[2], c[3], c[4], c[5]);
      if (slot < 9) m.AddFace3(1, 2, 3, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]);
      m.AddFace4(1, 2, 3, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
      EXPECT_EQ(m.enN + m.lnN + m.f3N + m.f4N, 0) << "value " << v << " in slot " << slot;

      // The next finite item takes the first places.
      m.AddFace3(1, 2, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0);
      ASSERT_EQ(m.enN, 1);
      EXPECT_EQ(m.f3N, 1);
      EXPECT_EQ(m.en[0].et, ItemKind::Triangle);
      EXPECT_EQ(m.en[0].en, 0);
    }
  }
}

TEST(ModelStore, ItemBudgetDropsAppendsBeyondIt) {
  T3DEntData m;
  EXPECT_EQ(m.enLimit, 10000000);
  // The budget counts entries of all kinds together, so one line, one triangle and one
  // quadrilateral fill it.
  m.enLimit = 3;
  m.AddLine(1, 2, 3, 0, 0, 0, 1, 0, 0);
  m.AddFace3(1, 2, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  m.AddFace4(1, 2, 3, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0);
  EXPECT_FALSE(m.overBudget);  // exactly full is not over
  // The first append past the budget is dropped and sets the flag; the triangle after it is
  // dropped as well, and no count moves.
  m.AddLine(1, 2, 3, 0, 0, 0, 2, 0, 0);
  EXPECT_TRUE(m.overBudget);
  m.AddFace3(1, 2, 3, 0, 0, 0, 2, 0, 0, 0, 2, 0);
  EXPECT_EQ(m.enN, 3);
  EXPECT_EQ(m.lnN, 1);
  EXPECT_EQ(m.f3N, 1);
  EXPECT_EQ(m.f4N, 1);
  m.DataInit();
  EXPECT_FALSE(m.overBudget);
  EXPECT_EQ(m.enLimit, 3);  // the budget is the caller's setting, not the model's
}

// A store that fills its budget holds room for the budget, not for twice it.
TEST(ModelStore, GrowthStopsAtTheBudget) {
  T3DEntData m;
  // The size goes 1000, 2000, 3000, the first full block that holds 2500 items, and the last 500
  // appends are dropped. The capacity checks catch a vector that doubles by itself, which would go
  // from 2000 to 4000.
  m.enLimit = 2500;
  for (int i = 0; i < 3000; ++i) m.AddLine(1, 2, 3, 0, 0, 0, i, 0, 0);
  EXPECT_EQ(m.lnN, 2500);
  EXPECT_EQ(m.ln.size(), 3000u);
  EXPECT_LE(m.ln.capacity(), 3000u);
  EXPECT_LE(m.en.capacity(), 3000u);
}

// Growing never moves what is held, past the first chunk: an item keeps
// its place while the store grows by several chunks, and every item keeps
// its record across the chunks' seams.
TEST(ModelStore, GrowthLeavesHeldItemsInPlace) {
  T3DEntData m;
  const size_t chunk = ChunkedArray<T3DLine>::kChunk;
  const auto n = static_cast<int32_t>(3 * chunk + 5);
  for (int32_t i = 0; i <= static_cast<int32_t>(chunk); ++i)
    m.AddLine(i % 256, 0, -1, i, 0, 0, 0, i, 0);
  const T3DLine* held = &m.ln[chunk];
  const T3DEnt* entry = &m.en[chunk];
  for (int32_t i = static_cast<int32_t>(chunk) + 1; i < n; ++i)
    m.AddLine(i % 256, 0, -1, i, 0, 0, 0, i, 0);
  ASSERT_EQ(m.lnN, n);
  EXPECT_EQ(m.ln.size(), static_cast<size_t>((n + 999) / 1000 * 1000));
  EXPECT_EQ(held, &m.ln[chunk]);
  EXPECT_EQ(entry, &m.en[chunk]);
  for (int32_t i = 0; i < n; ++i) {
    const T3DLine& l = m.ln[static_cast<size_t>(i)];
    ASSERT_TRUE(l.r == i % 256 && l.b == -1 && l.p1.x == i && l.p2.y == i) << i;
    ASSERT_EQ(m.en[static_cast<size_t>(i)].en, i);
  }
}

// The first chunk stops doubling once it is worth a large page: from then
// on it is not copied again (a copy would touch its memory twice and keep
// the old block with the allocator), and it still holds every item.
TEST(ModelStore, FirstChunkStopsMovingOnceLarge) {
  ChunkedArray<T3DLine> a;
  const size_t large = (size_t{2} << 20) / sizeof(T3DLine) + 1;
  a.resize(large);
  a[0].p1.x = 7;
  a[large - 1].p1.x = 8;
  const T3DLine* first = &a[0];
  for (size_t n = large + 1000; n <= ChunkedArray<T3DLine>::kChunk; n += 40000) a.resize(n);
  a.resize(ChunkedArray<T3DLine>::kChunk);
  EXPECT_EQ(first, &a[0]);
  EXPECT_EQ(a[0].p1.x, 7);
  EXPECT_EQ(a[large - 1].p1.x, 8);
}

TEST(ModelStore, DataFreeReleasesArraysAndKeepsCounts) {
  T3DEntData m;
  m.AddLine(0, 0, 0, 0, 0, 0, 1, 1, 1);
  m.AddFace3(0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  // Unlike DataInit, this leaves the counts standing, so afterwards they no longer describe what
  // the arrays hold. Capacity is checked rather than size because clearing a vector would empty it
  // and still keep its memory.
  m.DataFree();
  EXPECT_EQ(m.lnN, 1);
  EXPECT_EQ(m.f3N, 1);
  EXPECT_EQ(m.enN, 2);
  EXPECT_EQ(m.ln.capacity() + m.f3.capacity() + m.en.capacity() + m.f4.capacity(), 0u);
}

}  // namespace
}  // namespace vilk
