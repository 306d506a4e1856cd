#include <gtest/gtest.h>

#include "model/LayerSet.h"

namespace vilk {
namespace {

// The shown layers' items keep their order, keys and surface marks; the
// held layers are those with an item.
TEST(LayerSet, ShownLayersKeepOrderKeysAndSurfaceMarks) {
  T3DEntData m;
  m.curLay = 0x12;
  m.AddLine(1, 2, 3, 0, 0, 0, 1, 0, 0);
  m.curLay = 0x03;
  m.AddFace3(4, 5, 6, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  m.curLay = 0x12;
  m.AddSurface4(7, 8, 9, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  m.AddFace3(10, 11, 12, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  EXPECT_EQ(LayersHeld(m), TLayerSet().set(0x12).set(0x03));

  T3DEntData part;
  CopyShownLayers(m, TLayerSet().set(0x03), part);
  ASSERT_EQ(part.enN, 3);
  EXPECT_EQ(part.lnN, 1);
  EXPECT_EQ(part.f4N, 1);
  EXPECT_EQ(part.f3N, 1);
  EXPECT_EQ(part.f3[0].r, 10);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(part.enLay[i], 0x12) << i;
  EXPECT_FALSE(part.IsSurface(0));
  EXPECT_TRUE(part.IsSurface(1));
  EXPECT_FALSE(part.IsSurface(2));
  EXPECT_EQ(LayersHeld(part), TLayerSet().set(0x12));

  CopyShownLayers(m, TLayerSet().set(), part);
  EXPECT_EQ(part.enN, 0);
  EXPECT_TRUE(LayersHeld(part).none());
}

}  // namespace
}  // namespace vilk
