// The model below a section, as a drawing of the cut view is made from it.
#include <gtest/gtest.h>

#include "app/SectionCut.h"
#include "model/ModelWalk.h"

namespace vilk::test {
namespace {

T3DPoint P(double x, double y, double z) { return {x, y, z}; }

// Each item of the store as its corners, in draw order.
std::vector<std::vector<T3DPoint>> Items(const T3DEntData& m) {
  std::vector<std::vector<T3DPoint>> items;
  ForEachItem(m, Overload{[&](size_t, const T3DLine& l) { items.push_back({l.p1, l.p2}); },
                          [&](size_t, const T3DFace3& f) { items.push_back({f.p1, f.p2, f.p3}); },
                          [&](size_t, const T3DFace4& f) {
                            items.push_back({f.p1, f.p2, f.p3, f.p4});
                          }});
  return items;
}

void ExpectCorners(const std::vector<T3DPoint>& got, const std::vector<T3DPoint>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_DOUBLE_EQ(got[i].x, want[i].x) << i;
    EXPECT_DOUBLE_EQ(got[i].y, want[i].y) << i;
    EXPECT_DOUBLE_EQ(got[i].z, want[i].z) << i;
  }
}

TEST(CutBelowTest, KeepsWhatLiesAtOrBelowTheCutWithColoursAndLayers) {
  T3DEntData m;
  m.curLay = 0x12;
  m.AddLine(1, 2, 3, P(0, 0, 0), P(0, 0, 1));  // below, its end on the cut
  m.AddLine(1, 2, 3, P(0, 0, 4), P(2, 0, 0));  // across, its upper end cut
  m.AddLine(1, 2, 3, P(0, 0, 3), P(0, 0, 5));  // above
  m.AddLine(1, 2, 3, P(0, 0, 5), P(0, 0, 1));  // above, an end on the cut
  m.curLay = 0x21;
  m.AddFace4(4, 5, 6, P(0, 0, 0), P(2, 0, 0), P(2, 0, 2), P(0, 0, 2));  // a wall
  m.AddFace3(4, 5, 6, P(0, 0, 0), P(2, 0, 0), P(0, 0, 2));  // one corner above
  m.AddFace3(4, 5, 6, P(0, 0, 1), P(2, 0, 3), P(0, 0, 3));  // touches the cut at a corner
  // A quadrilateral with one corner above leaves five corners.
  m.AddFace4(7, 8, 9, P(0, 0, 0), P(2, 0, 0), P(2, 2, 2), P(0, 2, 0));
  // A bent one going up and down in turn, six.
  m.AddFace4(7, 8, 9, P(0, 0, 0), P(2, 0, 2), P(2, 2, 0), P(0, 2, 2));

  T3DEntData below;
  CutBelow(m, 1, below);
  ASSERT_EQ(below.lnN, 2);
  ASSERT_EQ(below.f3N, 1);
  ASSERT_EQ(below.f4N, 5);
  const auto items = Items(below);
  ASSERT_EQ(items.size(), 8u);
  ExpectCorners(items[0], {P(0, 0, 0), P(0, 0, 1)});
  ExpectCorners(items[1], {P(1.5, 0, 1), P(2, 0, 0)});
  ExpectCorners(items[2], {P(0, 0, 0), P(2, 0, 0), P(2, 0, 1), P(0, 0, 1)});
  ExpectCorners(items[3], {P(0, 0, 0), P(2, 0, 0), P(1, 0, 1), P(0, 0, 1)});
  ExpectCorners(items[4], {P(0, 0, 0), P(2, 0, 0), P(2, 1, 1), P(1, 2, 1)});
  ExpectCorners(items[5], {P(0, 0, 0), P(1, 2, 1), P(0, 2, 0)});
  ExpectCorners(items[6], {P(0, 0, 0), P(1, 0, 1), P(2, 1, 1), P(2, 2, 0)});
  ExpectCorners(items[7], {P(0, 0, 0), P(2, 2, 0), P(1, 2, 1), P(0, 1, 1)});
  EXPECT_EQ(below.ln[0].r, 1);
  EXPECT_EQ(below.f4[0].b, 6);
  EXPECT_EQ(below.f3[0].r, 7);
  const uint8_t layers[] = {0x12, 0x12, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(below.enLay[i], layers[i]) << i;
}

// Two faces sharing an edge are cut at the same point, whichever way round
// they walk it.
TEST(CutBelowTest, NeighboursMeetAtOnePointOnTheirSharedEdge) {
  T3DEntData m;
  const T3DPoint a = P(0.1, 0.3, 0.7), b = P(1.9, 0.2, 3.3);
  m.AddFace3(1, 1, 1, a, b, P(2, 2, 0));
  m.AddFace3(1, 1, 1, b, a, P(-2, 1, 0));
  T3DEntData below;
  CutBelow(m, 1.3, below);
  ASSERT_EQ(below.f4N, 2);
  const auto items = Items(below);
  const T3DPoint& first = items[0][1];   // a, then the crossing towards b
  const T3DPoint& second = items[1][0];  // the crossing from b, then a
  EXPECT_EQ(first.x, second.x);
  EXPECT_EQ(first.y, second.y);
  EXPECT_EQ(first.z, 1.3);
}

}  // namespace
}  // namespace vilk::test
