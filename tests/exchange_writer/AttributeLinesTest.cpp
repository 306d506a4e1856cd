// Attribute lines: written once per value, first-occurrence flags, the
// forced layer line, widths, solid colours, bits and fonts.
#include <gtest/gtest.h>

#include <functional>

#include "WriterTestSupport.h"

namespace vilk {
namespace {

using Lines = std::vector<std::string>;
using test::Out;

TEST(WriterAttributes, LayerLinesOnceAndForcedLayerAfterLayerGroup) {
  ExchangeWriter jg;
  jg.S_Init();
  jg.S_LGrp(3);
  jg.S_Lay(5);
  jg.S_Lay(5);
  jg.S_LGrp(3);
  jg.S_LGrp(4);
  jg.S_Lay(5);  // same layer, but the layer group changed
  jg.S_LGrp(11);
  jg.S_Lay(15);
  jg.S_Lay(16);  // out of range: 0
  EXPECT_EQ(Out(jg), (Lines{"lg3", "ly5", "lg4", "ly5", "lgB", "lyF", "ly0"}));
}

// After S_Init every attribute is written on its first call even when it
// equals the recorded default; a repeat writes nothing; a change writes.
TEST(WriterAttributes, FirstCallAfterInitRepeatAndChange) {
  struct Case {
    const char* name;
    std::function<void(ExchangeWriter&, int)> call;  // 0: the default value, 1: another
    std::string first, changed;
  };
  const Case cases[] = {
      {"colour", [](ExchangeWriter& g, int v) { g.S_Col(v ? 3 : 1, 0); }, "lc1", "lc3"},
      {"line type", [](ExchangeWriter& g, int v) { g.S_Ltp(v ? 2 : 1, 0); }, "lt1", "lt2"},
      {"width", [](ExchangeWriter& g, int v) { g.S_Wid(v ? 5 : 0); }, "lw0", "lw5"},
      {"text kind", [](ExchangeWriter& g, int v) { g.S_Mjs(v ? 3 : 1, 0, 0, 0, 0, 0); }, "cn1", "cn3"},
      {"free size", [](ExchangeWriter& g, int v) { g.S_Mjs(0, 2, v ? 2.5 : 2, 0, 1, 0); },
       "cn0 2 2 0 1", "cn0 2 2.5 0 1"},
      {"base point", [](ExchangeWriter& g, int v) { g.S_Mbs(v ? 4 : 0); }, "cc0", "cc4"},
      {"font", [](ExchangeWriter& g, int v) { g.S_Font(v ? u"A B" : u"<ＭＳ ゴシック>"); },
       "cn\"$<ＭＳ ゴシック>", "cn\"$A B"},
      {"point colour", [](ExchangeWriter& g, int v) { g.S_PCol(v ? 6 : 1, 0); }, "pn1", "pn6"},
  };
  for (const Case& c : cases) {
    ExchangeWriter jg;
    jg.WidF = true;
    jg.S_Init();
    c.call(jg, 0);
    c.call(jg, 0);
    c.call(jg, 1);
    c.call(jg, 1);
    EXPECT_EQ(Out(jg), (Lines{c.first, c.changed})) << c.name;
  }
}

TEST(WriterAttributes, ChoiceNumbersAndFallbacks) {
  ExchangeWriter jg;
  jg.CurCol = 7;
  jg.CurMjs = 0;
  jg.CurMjsW = 4;
  jg.CurMjsH = 5;
  jg.CurMjsD = 0.5;
  jg.CurMjsC = 3;
  jg.CurFont = u"Host Font";
  jg.S_Init();
  jg.S_Col(10, 1);               // choice 10 is colour 101
  jg.S_Col(0, 1);                // choice 0 is the host's colour
  jg.S_Ltp(19, 1);               // choice 19 is line type 31
  jg.S_Mjs(11, 9, 9, 9, 9, 0);   // kind 11: the host's kind 0 with its free size
  jg.S_Mbs(9);                   // out of range: 0
  jg.S_Font(u"<>");              // the host's font
  jg.S_PCol(12, 1);
  EXPECT_EQ(Out(jg), (Lines{"lc101", "lc7", "lt31", "cn0 4 5 0.5 3", "cc0", "cn\"$Host Font",
                            "pn103"}));
}

TEST(WriterAttributes, WidthsOnlyWhenTheFileHadThem) {
  ExchangeWriter none;
  none.S_Init();
  none.S_Wid(5);
  EXPECT_TRUE(Out(none).empty());

  ExchangeWriter jg;
  test::Feed(jg, {"lw3", "lw4"});
  ASSERT_TRUE(jg.WidF);
  jg.S_Init();
  jg.S_Wid(-1);     // the host's width, the first one the file gave
  jg.S_Wid(30001);  // out of range: 0
  jg.S_Wid(30000);
  EXPECT_EQ(Out(jg), (Lines{"lw3", "lw0", "lw30000"}));
}

TEST(WriterAttributes, SolidColourLine) {
  ExchangeWriter jg;
  jg.S_Init();
  jg.S_Col(3, 0);
  jg.S_SColRGB(255, 0, 0);
  jg.S_SColRGB(255, 0, 0);   // same solid colour, recorded colour 10: nothing
  jg.S_Col(3, 0);            // the colour line for 3 again
  jg.S_SCol(255);            // recorded colour is 3 now: written again
  jg.S_SColRGB(256, 1, -1);  // components out of range become 0
  jg.S_SCol(16777216);       // out of range: 0
  EXPECT_EQ(Out(jg), (Lines{"lc3", "lc10 255", "lc3", "lc10 255", "lc10 256", "lc10 0"}));

  // The first solid colour after S_Init is written even for colour 0.
  ExchangeWriter fresh;
  fresh.S_Init();
  fresh.S_SCol(0);
  EXPECT_EQ(Out(fresh), (Lines{"lc10 0"}));
}

TEST(WriterAttributes, AttributeBitsInEveryForm) {
  struct Case {
    std::function<void(ExchangeWriter&)> call;
    Lines lines;
  };
  const Case cases[] = {
      {[](ExchangeWriter& g) { g.S_Attr(5); }, {"z1", "z3"}},
      {[](ExchangeWriter& g) { g.S_Attr(31); }, {"z1", "z2", "z3", "z5"}},  // no "z4" with "z5"
      {[](ExchangeWriter& g) { g.S_Attr(8 | 64); }, {"z4"}},
      {[](ExchangeWriter& g) { g.S_Attr(0, 2, 0, 1, 0); }, {"z2", "z4"}},
      {[](ExchangeWriter& g) { g.S_Attr(0, 0, 0, 1, 1); }, {"z5"}},
      {[](ExchangeWriter& g) { g.S_AttrB(true, false, false, true, false); }, {"z1", "z4"}},
      {[](ExchangeWriter& g) {
         g.S_Attr(1);
         g.S_Attr(1);  // no recorded state: always written
       },
       {"z1", "z1"}},
  };
  for (const Case& c : cases) {
    ExchangeWriter jg;
    c.call(jg);
    EXPECT_EQ(Out(jg), c.lines);
  }
}

TEST(WriterAttributes, CommentAndArea) {
  ExchangeWriter jg;
  jg.AreaX1 = -1.5;
  jg.AreaY1 = 0;
  jg.AreaX2 = 1e20;
  jg.AreaY2 = 0.1;
  jg.S_Comment(u"a b");
  jg.S_Area();
  EXPECT_EQ(Out(jg), (Lines{"h#a b", "hn -1.5 0 1E20 0.1"}));
}

// A font name and a text with spaces come back whole from the reader.
TEST(WriterAttributes, FontAndTextWithSpacesReadBack) {
  ExchangeWriter jg;
  jg.S_Init();
  jg.S_Font(u"Noto Sans CJK \"JP\"");
  jg.S_Text(0, 1, 2, 1, 0, u"  two  words ");
  ExchangeWriter back;
  test::ReadBack(jg, back);
  ASSERT_EQ(back.EntTextN, 1);
  EXPECT_EQ(ToUtf8(back.EntText[0].fo), "Noto Sans CJK \"JP\"");
  EXPECT_EQ(ToUtf8(back.EntText[0].st), "  two  words ");
}

// Texts with line breaks or other control characters, comments and font
// names the reader would take as data: every line stays one line of its
// kind, and reading the output back adds only the texts written.
TEST(WriterAttributes, TextsNeverBecomeOtherLines) {
  ExchangeWriter jg;
  jg.S_Init();
  jg.S_Comment(u"note\nci 5 5 5");
  jg.S_Comment(u"a b c d");
  jg.S_Comment(u"file=x.jww");
  jg.S_Comment(u"a\tb");
  jg.S_Font(u"F\r\nfile=y");
  jg.S_Text(0, 1, 2, 1, 0, u"first line\r\n0 0 100 100");
  jg.S_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"5\rci 1 1 1");
  EXPECT_EQ(Out(jg), (Lines{"h# \"noteci 5 5 5", "h# \"a b c d", "h# \"file=x.jww", "h#ab",
                            "cn\"$Ffile =y", "ch 1 2 1 0 \"first line0 0 100 100", "msg",
                            "0 0 3 4", "cs 1 2 1 0 \"5ci 1 1 1"}));
  ExchangeWriter back;
  test::ReadBack(jg, back);
  EXPECT_EQ(back.EntN, 2);
  EXPECT_EQ(back.EntLineN, 0);
  EXPECT_EQ(back.EntCircN, 0);
  EXPECT_TRUE(back.ZumenFile.empty());
  ASSERT_EQ(back.EntTextN, 1);
  EXPECT_EQ(ToUtf8(back.EntText[0].fo), "Ffile =y");
  EXPECT_EQ(ToUtf8(back.EntText[0].st), "first line0 0 100 100");
  ASSERT_EQ(back.EntDimN, 1);
  EXPECT_EQ(ToUtf8(back.EntDim[0].txt.st), "5ci 1 1 1");
}

}  // namespace
}  // namespace vilk
