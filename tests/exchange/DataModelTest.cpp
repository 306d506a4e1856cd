/*
 * Exercises TJGdata as a data model: its defaults, its resets, its growing entity lists and its
 * lookups. Tests either set fields directly or feed lines to ReadTempLine, which carries current
 * values such as colour and layer group over to later lines. Entities go into a list for their
 * kind, while EntNo records the reading order as pairs of kind and position in that list. Lookups
 * are also called with numbers outside their range, which must give a neutral result.
 */
#include <gtest/gtest.h>

#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

namespace vilk {
namespace {

TEST(DataModel, FreshObjectHasTheHostDefaults) {
  TJGdata jg;
  EXPECT_EQ(jg.ZumenXsize, 1189.0);
  EXPECT_EQ(jg.ZumenYsize, 841.0);
  for (double s : jg.LGrpScale) EXPECT_EQ(s, 1.0);
  // Text sizes are counted from 1, so entry 0 is left out.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(jg.Mojisyu[static_cast<size_t>(k)].w, 3.0);
    EXPECT_EQ(jg.Mojisyu[static_cast<size_t>(k)].h, 3.0);
    EXPECT_EQ(jg.Mojisyu[static_cast<size_t>(k)].d, 0.0);
    EXPECT_EQ(jg.Mojisyu[static_cast<size_t>(k)].c, 2);
  }
  EXPECT_EQ(jg.LGrpName.size(), 16u);
  // 16 layer groups of 16 layers each make 256 entries.
  EXPECT_EQ(jg.LayName.size(), 256u);
  EXPECT_EQ(jg.LayStat.size(), 256u);
  EXPECT_EQ(jg.IPoints.size(), 100u);
  EXPECT_EQ(jg.w_Font, u"<ＭＳ ゴシック>");
  EXPECT_EQ(jg.CurCol, 1);
  EXPECT_EQ(jg.CurLtp, 1);
  EXPECT_EQ(jg.CurMjs, 1);
  EXPECT_EQ(jg.EntSunLine.att.Col, 1);
  EXPECT_EQ(jg.EntSunLine.x2, 1.0);
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_TRUE(jg.CurFont.empty());
}

TEST(DataModel, DataInitRestoresDefaultsAfterReading) {
  TJGdata jg;
  // These lines change the layer group, add an entity and set the sheet size, so that the reset
  // has something to undo in each area.
  jg.ReadTempLine(u"lg3 1");
  jg.ReadTempLine(u"0 0 1 1");
  jg.ReadTempLine(u"hzs 420 297");
  jg.DataInit();
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_EQ(jg.EntLineN, 0);
  EXPECT_TRUE(jg.EntLine.empty());
  EXPECT_TRUE(jg.EntNo.empty());
  EXPECT_EQ(jg.w_LGrp, 0);
  EXPECT_EQ(jg.LGrpStat[3], 0);
  EXPECT_EQ(jg.ZumenXsize, 1189.0);
  EXPECT_TRUE(jg.w_FlgLGrp);
}

TEST(DataModel, ListsGrowInBlocksAndKeepEveryEntity) {
  TJGdata jg;
  // One line more than a block of 1000, so the last one forces the step to 2000. Coordinates carry
  // the index, which shows that moving the list loses or reorders nothing.
  for (int i = 0; i < 1001; ++i) {
    jg.ReadTempLine(FromUtf8(std::to_string(i) + " 0 " + std::to_string(i) + " 1"));
    if (i == 0) {
      EXPECT_EQ(jg.EntLine.capacity(), 1000u);
      EXPECT_EQ(jg.EntNo.capacity(), 1000u);
    }
    if (i == 999) {
      EXPECT_EQ(jg.EntLine.capacity(), 1000u);
    }
    if (i == 1000) {
      EXPECT_EQ(jg.EntLine.capacity(), 2000u);
    }
  }
  jg.ReadTempLine(u"ci 5 5 1");
  ASSERT_EQ(jg.EntLineN, 1001);
  ASSERT_EQ(jg.EntLine.size(), 1001u);
  EXPECT_EQ(jg.EntLine[999].x1, 999.0);
  EXPECT_EQ(jg.EntLine[1000].x1, 1000.0);
  ASSERT_EQ(jg.EntN, 1002);
  ASSERT_EQ(jg.EntNo.size(), 1002u);
  for (int i = 0; i < 1001; ++i) {
    EXPECT_EQ(jg.EntNo[static_cast<size_t>(i)].yn, kEntLine);
    EXPECT_EQ(jg.EntNo[static_cast<size_t>(i)].no, i);
  }
  EXPECT_EQ(jg.EntNo[1001].yn, kEntCirc);
  // Positions count per kind: the circle is entry 1001 in reading order but the first in its own
  // list.
  EXPECT_EQ(jg.EntNo[1001].no, 0);
}

TEST(DataModel, ChoiceNumbersBecomeColourAndLineTypeNumbers) {
  TJGdata jg;
  jg.CurCol = 7;
  jg.CurLtp = 4;
  // Zero and below mean the current value, and 1 to 9 stand for themselves. From 10 on colours
  // continue at 101, so 19 gives 110; line types go from 11 to 19 and then jump to 31.
  const struct {
    int32_t in, col, ltp;
  } cases[] = {{-3, 7, 4}, {0, 7, 4},   {1, 1, 1},   {9, 9, 9},
               {10, 101, 11}, {18, 109, 19}, {19, 110, 31}};
  for (const auto& c : cases) {
    EXPECT_EQ(jg.GetColorItems(c.in), c.col) << c.in;
    EXPECT_EQ(jg.GetLtypeItems(c.in), c.ltp) << c.in;
  }
}

TEST(DataModel, DisplayColoursOfTheFixedTable) {
  // Numbers outside the table, including the gap between 9 and 101, give black.
  const struct {
    int32_t col, r, g, b;
  } cases[] = {{1, 0, 192, 192},     {2, 0, 0, 0},     {9, 255, 128, 255}, {101, 0, 0, 0},
               {102, 255, 0, 0},     {110, 192, 128, 64}, {116, 128, 128, 128},
               {0, 0, 0, 0},         {-1, 0, 0, 0},    {10, 0, 0, 0},      {100, 0, 0, 0},
               {117, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(TJGdata::GetColorDisp(c.col), MakeRGB(c.r, c.g, c.b)) << c.col;
  }
  // Pins the byte order: red sits in the lowest byte, so pure red is 255.
  EXPECT_EQ(TJGdata::GetColorDisp(102), 255);
}

TEST(DataModel, ColourTableLookupIsRangeChecked) {
  TJGdata jg;
  // 1 and 356 are the two ends of the valid range; their neighbours 0 and 357 must read as 0.
  jg.RGB[1] = 11;
  jg.RGB[356] = 22;
  EXPECT_EQ(jg.RGBAt(1), 11);
  EXPECT_EQ(jg.RGBAt(356), 22);
  EXPECT_EQ(jg.RGBAt(0), 0);
  EXPECT_EQ(jg.RGBAt(357), 0);
  EXPECT_EQ(jg.RGBAt(-5), 0);
}

TEST(DataModel, SInitResetsOnlyTheWriterState) {
  TJGdata jg;
  jg.w_FlgCol = false;
  jg.w_Col = 5;
  jg.w_Font.assign(3, u'x');
  jg.w_Attr = 3;
  jg.w_CrvNo = 4;
  jg.CurCol = 8;
  jg.S_Init();
  EXPECT_TRUE(jg.w_FlgCol);
  EXPECT_EQ(jg.w_Col, 1);
  EXPECT_EQ(jg.w_Font, u"<ＭＳ ゴシック>");
  // These two share the prefix of the reset fields but must survive the call, as must the current
  // colour.
  EXPECT_EQ(jg.w_Attr, 3);
  EXPECT_EQ(jg.w_CrvNo, 4);
  EXPECT_EQ(jg.CurCol, 8);
}

TEST(DataModel, EntAttrFindsOnlyValidPairs) {
  TJGdata jg;
  // The colour has to come before the circle, because an entity takes the values current when it
  // is read.
  jg.ReadTempLine(u"lc3");
  jg.ReadTempLine(u"ci 0 0 5");
  ASSERT_NE(jg.EntAttr(kEntCirc, 0), nullptr);
  EXPECT_EQ(jg.EntAttr(kEntCirc, 0)->Col, 3);
  EXPECT_EQ(jg.EntAttr(kEntCirc, 1), nullptr);
  EXPECT_EQ(jg.EntAttr(kEntCirc, -1), nullptr);
  EXPECT_EQ(jg.EntAttr(kEntLine, 0), nullptr);
  // A kind number without a list gives null, just like a bad index.
  EXPECT_EQ(jg.EntAttr(16, 0), nullptr);
}

TEST(DataModel, DrawingScaleIsTheCurrentLayerGroupsOrZero) {
  TJGdata jg;
  jg.ReadTempLine(u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
  const struct {
    int32_t group;
    double scale;
  } cases[] = {{0, 1}, {7, 8}, {15, 16}, {-1, 0}, {16, 0}};
  for (const auto& c : cases) {
    jg.CurLGrp = c.group;
    EXPECT_EQ(jg.DrawingScale(), c.scale) << "group " << c.group;
  }
  // Set by the file's first layer-group line.
  TJGdata read;
  read.ReadTempLine(u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16");
  read.ReadTempLine(u"lg5");
  read.ReadTempLine(u"lg2");
  // Group 5 has scale 6. The later lg2 must not replace it, or the result would be 3.
  EXPECT_EQ(read.DrawingScale(), 6);
}

}  // namespace
}  // namespace vilk
