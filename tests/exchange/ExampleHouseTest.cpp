// The bundled example drawing reads completely and as the host meant it.
#include <gtest/gtest.h>

#include "exchange/JwwGaibu.h"
#include "exchange/Summary.h"
#include "support/TestSupport.h"

namespace vilk {
namespace {

// Every test reads the drawing afresh into its own jg. The fatal assertion in SetUp keeps a test
// body from running on a drawing that failed to open, where indexing the lists would be out of
// range.
class ExampleHouse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(jg.OpenTempFile(test::SourcePath("examples/house/JWC_TEMP.TXT")));
  }
  TJGdata jg;
};

TEST_F(ExampleHouse, EntityCounts) {
  EXPECT_EQ(jg.EntLineN, 29);
  EXPECT_EQ(jg.EntCircN, 4);
  EXPECT_EQ(jg.EntArcN, 2);
  EXPECT_EQ(jg.EntTextN, 49);
  EXPECT_EQ(jg.EntPntN, 1);
  EXPECT_EQ(jg.EntMarkN, 0);
  EXPECT_EQ(jg.EntDimN, 2);
  EXPECT_EQ(jg.EntBlkN, 0);
  EXPECT_EQ(jg.EntSld2N, 0);
  EXPECT_EQ(jg.EntSld3N, 2);
  EXPECT_EQ(jg.EntSld4N, 6);
  EXPECT_EQ(jg.EntSldCN, 1);
  EXPECT_EQ(jg.EntSldEN, 1);
  EXPECT_EQ(jg.EntSldON, 1);
  EXPECT_EQ(jg.EntSldGN, 0);
  // The total over all kinds: 29 + 4 + 2 + 49 + 1 + 2 + 2 + 6 + 1 + 1 + 1 = 98.
  EXPECT_EQ(jg.EntN, 98);
}

TEST_F(ExampleHouse, HeaderLayersAndCurrentValues) {
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_EQ(jg.ZumenFile, u"C:\\jww\\work\\木造2階建て住宅.jww");
  EXPECT_EQ(jg.CurLGrp, 0);
  EXPECT_EQ(jg.LGrpScale[0], 100);
  EXPECT_EQ(jg.ZumenXsize, 420);
  EXPECT_EQ(jg.LGrpName[0], u"1階");
  // Names keep their leading code text as read, including the comma; nothing is split off at this
  // stage.
  EXPECT_EQ(jg.LGrpName[1], u"#lv2700,2階");
  EXPECT_EQ(jg.LayName[1], u"壁");
  EXPECT_EQ(jg.LayName[8], u"南立面 窓");
  // Layer names lie in one flat list at group * 16 + layer, so 16 is layer 0 of group 1.
  EXPECT_EQ(jg.LayName[16], u"#lh2400,壁");
  EXPECT_EQ(jg.CurCol, 2);
  EXPECT_EQ(jg.CurLtp, 1);
  EXPECT_EQ(jg.CurFont, u"ＭＳ ゴシック");
  // 64 in each of the three colour bytes: 64 * 65536 + 64 * 256 + 64.
  EXPECT_EQ(jg.RGB[2], 4210752);
}

TEST_F(ExampleHouse, CodeTextsStandOnTheirLayers) {
  // The spiral stair's code text sits on the stair layer at the circle's centre.
  const TJwwEntCircle& stair = jg.EntCirc[2];
  EXPECT_EQ(stair.att.Lay, 5);
  // Without this flag the test would pass even if no text matched, since the check on its content
  // sits inside the condition.
  bool found = false;
  for (const auto& t : jg.EntText) {
    // Comparing coordinates exactly works here because both are expected to come from the same
    // decimal in the drawing.
    if (t.no == 8 && t.att.Lay == 5 && t.x1 == stair.cx && t.y1 == stair.cy) {
      EXPECT_EQ(t.st, u"0,2700,15,0,0,0,0,360,800");
      found = true;
    }
  }
  EXPECT_TRUE(found);
  // Second-storey walls carry no texts: the layer default gives their height.
  for (const auto& l : jg.EntLine) {
    if (l.att.LGrp == 1) {
      EXPECT_EQ(l.att.Lay, 0);
    }
  }
  // The upright arch is marked by flatness 0.1.
  EXPECT_EQ(jg.EntArc[1].he, 0.1);
  // A grey with 160 in each byte, so the order of the bytes does not matter.
  EXPECT_EQ(jg.EntSldC[0].Color, 10526880);
}

TEST_F(ExampleHouse, Summary) {
  // Kinds without entities, such as EntMark and EntBlk, get no line. The layer is written as a
  // hexadecimal digit and the key is group * 16 + layer: 0/A is key 10 and 1/3 is key 19.
  EXPECT_EQ(SummarizeDataSet(jg),
            "scale 1/100\n"
            "encoding CP932\n"
            "entities 98\n"
            "  EntLine 29\n"
            "  EntCirc 4\n"
            "  EntArc 2\n"
            "  EntText 49\n"
            "  EntPnt 1\n"
            "  EntDim 2\n"
            "  EntSld3 2\n"
            "  EntSld4 6\n"
            "  EntSldC 1\n"
            "  EntSldE 1\n"
            "  EntSldO 1\n"
            "layer group 0 \"1階\"\n"
            "layer group 1 \"#lv2700,2階\"\n"
            "layer 0/0 (key 0) \"通り芯\"\n"
            "layer 0/1 (key 1) \"壁\"\n"
            "layer 0/2 (key 2) \"床\"\n"
            "layer 0/3 (key 3) \"柱\"\n"
            "layer 0/4 (key 4) \"梁\"\n"
            "layer 0/5 (key 5) \"階段\"\n"
            "layer 0/6 (key 6) \"寸法\"\n"
            "layer 0/7 (key 7) \"文字\"\n"
            "layer 0/8 (key 8) \"南立面 窓\"\n"
            "layer 0/9 (key 9) \"屋根\"\n"
            "layer 0/A (key 10) \"外構\"\n"
            "layer 0/B (key 11) \"植栽\"\n"
            "layer 0/C (key 12) \"塀\"\n"
            "layer 1/0 (key 16) \"#lh2400,壁\"\n"
            "layer 1/1 (key 17) \"2階床\"\n"
            "layer 1/2 (key 18) \"屋根\"\n"
            "layer 1/3 (key 19) \"文字\"\n");
}

}  // namespace
}  // namespace vilk
