// The lines each writer operation must write, taken by hand from the
// format's description: values that are not zero and differ from the
// previous entity's, so that every rule (order of the numbers, fallbacks,
// when an attribute line is due) shows in the text. The round trip tests
// what reads back; this table holds the exact lines.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "WriterTestSupport.h"

namespace vilk {
namespace {

using Lines = std::vector<std::string>;
using test::Out;

// A scenario in three steps: lines read to set up the data set, calls made on it, and the exact
// lines these must produce. The unnamed namespace matters, because another test file defines a
// Case with different fields in the same outer namespace.
struct Case {
  const char* name;
  std::vector<std::string_view> read;            // the data set, read first
  std::function<void(ExchangeWriter&)> calls;    // after S_Init
  Lines lines;
};

// The data set is read before S_Init, so the host's values the file gave are in place when the
// calls fall back on them. Lines that were read do not appear in Out; only what the calls write is
// compared.
void Check(const Case& c) {
  ExchangeWriter jg;
  for (const std::string_view line : c.read) jg.ReadTempLine(FromUtf8(line));
  jg.S_Init();
  c.calls(jg);
  EXPECT_EQ(Out(jg), c.lines) << c.name;
}

TEST(WriterExactLines, AttributeLines) {
  const Case cases[] = {
      {"layer group forces the layer", {},
       [](ExchangeWriter& g) {
         g.S_LGrp(3);
         g.S_Lay(5);
         g.S_Lay(5);
         // Group 10 is written as the hex digit A. The new group also makes the next S_Lay write
         // "ly5" again, although the layer itself has not changed.
         g.S_LGrp(10);
         g.S_Lay(5);
       },
       {"lg3", "ly5", "lgA", "ly5"}},
      {"colour and line type, choice numbers", {},
       [](ExchangeWriter& g) {
         g.S_Col(1, 0);
         g.S_Col(1, 0);
         // A last argument of 1 marks a choice number: colour choice 12 stands for colour 103.
         g.S_Col(12, 1);
         g.S_Ltp(12, 1);
         // Line type choices have no single offset: 12 gives 13, but 20 gives 32.
         g.S_Ltp(20, 1);
       },
       {"lc1", "lc103", "lt13", "lt32"}},
      {"solid colour between colours", {},
       [](ExchangeWriter& g) {
         g.S_Col(3, 0);
         g.S_SColRGB(255, 0, 0);
         g.S_SColRGB(255, 0, 0);
         // The component 256 is out of range and becomes 0, which leaves 1 * 256 + 2 * 65536 =
         // 131328.
         g.S_SColRGB(256, 1, 2);
         // The solid colours left 10 as the recorded colour, so colour 3 is due again even though
         // S_Col was last called with the same value.
         g.S_Col(3, 0);
       },
       {"lc3", "lc10 255", "lc10 131328", "lc3"}},
      {"a colour line clears the solid-colour flag", {},
       [](ExchangeWriter& g) {
         g.S_Col(10, 0);
         // Straight after S_Init this call would write "lc10 0". Here the colour line before it
         // has already recorded colour 10, and the solid colour is still 0, so nothing is due.
         g.S_SCol(0);
       },
       {"lc10"}},
      {"free size recorded once written", {},
       [](ExchangeWriter& g) {
         g.S_Mjs(0, 2.5, 3, 0.5, 7, 0);
         g.S_Mjs(0, 2.5, 3, 0.5, 7, 0);
         // Only the colour differs, 8 instead of 7, yet the whole free-size line is written again.
         g.S_Mjs(0, 2.5, 3, 0.5, 8, 0);
         // Kinds other than 0 are written without size or colour, so the remaining arguments leave
         // no trace in "cn4".
         g.S_Mjs(4, 2.5, 3, 0.5, 8, 0);
       },
       {"cn0 2.5 3 0.5 7", "cn0 2.5 3 0.5 8", "cn4"}},
      {"text kind out of range: the host's free size", {"cn0 4 5 1.5 6"},
       [](ExchangeWriter& g) { g.S_Mjs(11, 9, 9, 9, 9, 0); },
       {"cn0 4 5 1.5 6"}},
      {"widths of a file with widths", {"lw4"},
       [](ExchangeWriter& g) {
         // -1 asks for the host's width, which reading "lw4" has set to 4; the repeat then writes
         // nothing.
         g.S_Wid(-1);
         g.S_Wid(-1);
         // Widths end at 30000, so this one falls back to 0.
         g.S_Wid(30001);
         g.S_Wid(7);
       },
       {"lw4", "lw0", "lw7"}},
      {"base point, font, point colour", {"cn$F"},
       [](ExchangeWriter& g) {
         g.S_Mbs(4);
         g.S_Mbs(9);
         g.S_Font(u"A B");
         g.S_Font(u"A B");
         // "<>" means the host's font, here the F that was read. The writer puts a quote before
         // the "$", which the line read did not have.
         g.S_Font(u"<>");
         g.S_PCol(12, 1);
       },
       {"cc4", "cc0", "cn\"$A B", "cn\"$F", "pn103"}},
      {"bits", {},
       [](ExchangeWriter& g) {
         // 31 sets all five bits, but bit 16 (z5) suppresses bit 8 (z4). The next call has bit 8
         // alone, so "z4" does appear there.
         g.S_Attr(31);
         g.S_Attr(8);
       },
       {"z1", "z2", "z3", "z5", "z4"}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(WriterExactLines, EntityLines) {
  const Case cases[] = {
      {"line, point, mark", {},
       [](ExchangeWriter& g) {
         g.S_Line(1, 2, 3, 4);
         g.S_Ten(5, 6);
         g.S_Mark(7, 8, 2, 45, 11);
         // Code 0 becomes 1 and size 12 becomes -3, while code 2 and size 11 of the mark before
         // pass unchanged.
         g.S_Mark(9, 1, 0, 30, 12);
       },
       {"1 2 3 4", "pt 5 6", "pt 7 8 2 45 11", "pt 9 1 1 30 -3"}},
      {"circle and arc", {},
       [](ExchangeWriter& g) {
         g.S_Circle(1, 2, 3);
         g.S_Arc(4, 5, 6, 10, 80, 0.5, 30);
       },
       {"ci 1 2 3", "ci 4 5 6 10 80 0.5 30"}},
      {"texts by kind and dimension", {},
       [](ExchangeWriter& g) {
         g.S_Text(1, 1, 2, 3, 4, u"a");
         g.S_Text(9, 5, 6, 7, 8, u"b c");
         // The number picks the keyword: 1 gives "cv" and 9 gives "c2", while 10 has none of its
         // own and falls back to "ch".
         g.S_Text(10, 2, 3, 4, 5, u"d");
         g.S_Dim(0, 0, 3, 4, 1, 2, 1, 1, u"");
       },
       {"cv 1 2 3 4 \"a", "c2 5 6 7 8 \"b c", "ch 2 3 4 5 \"d", "msg", "0 0 3 4",
        "cs 1 2 1 1 \"5"}},
      {"corner solids", {},
       [](ExchangeWriter& g) {
         g.S_Solid2(1, 2, 3, 4);
         g.S_Solid3(1, 2, 5, 2, 5, 6);
         g.S_Solid4(1, 2, 5, 2, 5, 6, 1, 7);
         // P2 equals P1, so it is left out and a three-corner line remains.
         g.S_Solid4(1, 2, 1, 2, 5, 3, 5, 6);
       },
       {"sl 1 2 3 4", "sl 1 2 5 2 5 6", "sl 1 2 5 2 5 6 1 7", "sl 1 2 5 3 5 6"}},
      {"circular solids: centre, radius, flatness, tilt, start, sweep, code", {},
       [](ExchangeWriter& g) {
         g.S_SolidC(1, 2, 3, 0.5, 0.25, 0.75, 1.5, -1);
         g.S_SolidC(2, 3, 4, 0.5, 0.25, 0.75, 1.5, 5);
         // Code 7 is not valid for "sc", so nothing is written; code 5 just before is.
         g.S_SolidC(2, 3, 4, 0.5, 0.25, 0.75, 1.5, 7);
         g.S_SolidD(4, 5, 6, 0.5, 0.125, 0.375, 2, 100);
         // The valid codes differ between the two kinds: 5 passes for "sc" but is refused for
         // "se", where 100 is accepted.
         g.S_SolidD(4, 5, 6, 0.5, 0.125, 0.375, 2, 5);
       },
       {"sc 1 2 3 0.5 0.25 0.75 1.5 -1", "sc 2 3 4 0.5 0.25 0.75 1.5 5",
        "se 4 5 6 0.5 0.125 0.375 2 100"}},
      {"ring solids", {},
       [](ExchangeWriter& g) {
         // The last value of a ring is its inner radius and must stay below the outer one, here 2
         // against 3.
         g.S_SolidO(1, 2, 3, 0.5, 0.25, 0.75, 1.5, 2);
         g.S_SolidG(2, 3, 4, 0.5, 0.125, 0.375, 2, 1);
       },
       {"so 1 2 3 0.5 0.25 0.75 1.5 2", "sg 2 3 4 0.5 0.125 0.375 2 1"}},
  };
  for (const Case& c : cases) Check(c);
}

// Entities of a file with widths, each with attributes unlike the one
// before: a line, a point, a text, a two-point solid, a three-corner solid
// and an "se" solid.
const std::vector<std::string_view> kDrawing = {
    "lg1", "ly2", "lc3", "lt4", "lw5", "z1", "1 2 3 4",                    //
    "lg3", "ly4", "pn5", "lw6", "z2", "pt 5 6",                            //
    "cn3", "cc2", "cn\"$F", "lw7", "z3", "ch 1 2 3 4 \"abc",               //
    "lc10 255", "lw8", "sl 1 2 3 4",                                       //
    "lc6", "lw9", "sl 1 2 5 2 5 6",                                        //
    "lc10 65280", "lw10", "se 1 2 3 0.5 0.25 0.75 1.5 100"};

// The first argument of the single-entity calls is the index within that kind's list, and -1 keeps
// the entity's own value. Every case starts from S_Init, so each attribute the kind carries is
// written. Bits belong to one entity only: "z3" comes with the text but not with the solid read
// after it. The solid's colour 65280 is 255 * 256, pure green.
TEST(WriterExactLines, WholeEntities) {
  const Case cases[] = {
      {"line", kDrawing, [](ExchangeWriter& g) { g.S_EntLine(0, -1, -1, -1, -1, -1); },
       {"lg1", "ly2", "lc3", "lt4", "lw5", "z1", "1 2 3 4"}},
      {"point: point colour and width", kDrawing,
       [](ExchangeWriter& g) { g.S_EntTen(0, -1, -1, -1, -1); },
       {"lg3", "ly4", "pn5", "lw6", "z2", "pt 5 6"}},
      {"text: kind, base point, font, bits", kDrawing,
       [](ExchangeWriter& g) { g.S_EntText(0, -1, -1, -1, -1); },
       {"lg3", "ly4", "cn3", "cc2", "cn\"$F", "z3", "ch 1 2 3 4 \"abc"}},
      {"text colour forces a free size of the kind's size", kDrawing,
       [](ExchangeWriter& g) { g.S_EntText(0, -1, -1, 9, 5); },
       {"lg3", "ly4", "cn0 3 3 0 9", "cc5", "cn\"$F", "z3", "ch 1 2 3 4 \"abc"}},
      {"two-point solid: own colour and width", kDrawing,
       [](ExchangeWriter& g) { g.S_EntSolid2(0, -1, -1, -1, -1, -1); },
       {"lg3", "ly4", "lc10 255", "lw8", "sl 1 2 3 4"}},
      {"three-corner solid: no width", kDrawing,
       [](ExchangeWriter& g) { g.S_EntSolid3(0, -1, -1, -1, -1); },
       {"lg3", "ly4", "lc6", "sl 1 2 5 2 5 6"}},
      {"se solid: own colour and width", kDrawing,
       [](ExchangeWriter& g) { g.S_EntSolidD(0, -1, -1, -1, -1, -1); },
       {"lg3", "ly4", "lc10 65280", "lw10", "se 1 2 3 0.5 0.25 0.75 1.5 100"}},
      {"polylines last, then the host's layer group and layer",
       {"lg5", "ly6", "lg2", "ly3", "pl", "0 0 1 1", "1 1 2 0", "#", "ci 1 1 2"},
       [](ExchangeWriter& g) { g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1); },
       {"lg2", "ly3", "lc1", "lt1", "ci 1 1 2", "pl", "0 0 1 1", "1 1 2 0", "#", "lg5",
        "ly6"}},
  };
  for (const Case& c : cases) Check(c);
}

// Adders store what the reader would: a text's colour and size by its kind,
// the free size of any kind.
TEST(WriterExactLines, AddersTakeTheTextKind) {
  ExchangeWriter jg;
  // Width, height, spacing and colour of kind 3, chosen to differ from the values passed to A_Mjs
  // so that the source of each stored value shows.
  jg.Mojisyu[3] = TMojisyu{4, 5, 0.5, 7};
  // The state takes the given size and colour even though the kind is not 0; they are not replaced
  // by the table's.
  jg.A_Mjs(3, 6, 8, 1.5, 9, 0);
  EXPECT_EQ(jg.w_Mjs, 3);
  EXPECT_EQ(jg.w_MjsW, 6);
  EXPECT_EQ(jg.w_MjsH, 8);
  EXPECT_EQ(jg.w_MjsD, 1.5);
  EXPECT_EQ(jg.w_MjsC, 9);
  // For kinds 1 to 10 the text takes size and colour from the table, so 4, 5, 0.5 and 7 are
  // stored, not the state's 6, 8, 1.5 and 9.
  jg.A_Text(0, 1, 2, 3, 4, u"t");
  jg.A_Mjs(11, 0, 0, 0, 0, 0);  // the host's kind, 1
  jg.A_Mjs(0, 6, 8, 1.5, 9, 0);
  jg.A_Text(0, 1, 2, 3, 4, u"u");
  ASSERT_EQ(jg.EntTextN, 2);
  // References into EntText are taken only after both texts are added, since adding may move the
  // records.
  const TJwwEntText& kind = jg.EntText[0];
  EXPECT_EQ(kind.cn, 3);
  EXPECT_EQ(kind.att.Col, 7);
  EXPECT_EQ(kind.mw, 4);
  EXPECT_EQ(kind.mh, 5);
  EXPECT_EQ(kind.md, 0.5);
  const TJwwEntText& free = jg.EntText[1];
  EXPECT_EQ(free.cn, 0);
  // Kind 0 has no table entry to follow, so the free size and colour of the state apply.
  EXPECT_EQ(free.att.Col, 9);
  EXPECT_EQ(free.mw, 6);
}

}  // namespace
}  // namespace vilk
