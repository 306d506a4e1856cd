// Which rule takes a line: the kinds of the entities it adds, in order.
#include <gtest/gtest.h>

#include <vector>

#include "ReadLines.h"

namespace vilk {
namespace {

using test::ReadLines;

// EntNo lists the entities of all kinds in the order they were added, so the result also shows how
// different kinds interleave, which the separate lists cannot.
std::vector<int32_t> Kinds(const TJGdata& jg) {
  std::vector<int32_t> out;
  for (const auto& e : jg.EntNo) out.push_back(e.yn);
  return out;
}

// An empty kinds list means that the lines add nothing. The initializer_list does not own its
// strings' array: that array lives as long as the table declared in the test, so a case must not
// be copied out of it.
struct DispatchCase {
  std::initializer_list<std::string_view> lines;
  std::vector<int32_t> kinds;
};

// The keyword counts as a field. With "pt", three fields give a point, four fall through to the
// line rule, five add nothing and six give a mark. "ci 0 0 5" also has four fields yet becomes a
// circle, so the keyword rules must be tried before the four-number rule.
TEST(ReaderDispatch, FieldCountsChooseTheRule) {
  const DispatchCase cases[] = {
      {{" 0 0 100 0"}, {kEntLine}},
      {{"0 0 100 0 "}, {}},  // the trailing blank makes a fifth field
      {{"ci 0 0 5"}, {kEntCirc}},
      {{"ci 0 0 5 0"}, {}},
      {{"ci 0 0 5 0 90 1"}, {}},
      {{"ci 0 0 5 0 90 1 0"}, {kEntArc}},
      {{"pt 1 2"}, {kEntPnt}},
      {{"pt 1 2 3"}, {kEntLine}},
      {{"pt 1 2 1 0"}, {}},
      {{"pt 1 2 1 0 3"}, {kEntMark}},
      {{"ch 1 2 1 0 \"x"}, {kEntText}},
      {{"ch 1 2 1 0"}, {}},
      {{"ch 1 2 1"}, {kEntLine}},
      {{"cz 1 2 1 0 2400"}, {kEntText}},
      {{"cx 1 2 1 0 2400"}, {}},
      {{"BL 1 2 door"}, {kEntBlk}},
      {{"BL 1 2"}, {}},
      {{"sl 0 0 5 5"}, {kEntSld2}},
      {{"sl 0 0 5 0 5"}, {}},
      {{"sl 0 0 5 0 5 5"}, {kEntSld3}},
      {{"sl 0 0 5 0 5 5 0"}, {}},
      {{"sl 0 0 5 0 5 5 0 5"}, {kEntSld4}},
      {{"sl 0 0 5 0 5 5 0 5 9"}, {kEntSld4}},
      {{"sc 0 0 5 1 0 0 6.28 100"}, {kEntSldC}},
      {{"sc 0 0 5 1 0 0 6.28"}, {}},
      {{"se 0 0 5 1 0 0 6.28 0"}, {kEntSldE}},
      {{"so 0 0 5 1 0 0 6.28 3"}, {kEntSldO}},
      {{"sg 0 0 5 1 0 0 6.28 3"}, {kEntSldG}},
      // Keywords whose field count fits no rule end at the four-number rule.
      {{"hs 1 2 3"}, {kEntLine}},
      {{"hrgb 1 2 3"}, {kEntLine}},
      {{"hk"}, {}},
      {{"zz 1 2 3"}, {kEntLine}},
      // Keywords that take any field count never become lines.
      {{"lg1 2 3 4"}, {}},
      {{"lc2 0 0 0"}, {}},
      {{"z1 0 0 0"}, {}},
      {{"pl 0 0 0"}, {}},
      {{"hp3 10 20 0"}, {}},
      {{"hhp3 1 2 3"}, {}},
      {{"bz 1 2 3"}, {}},
      {{"file=a 1 2 3"}, {}},
      {{"xfile=1 2 3 4"}, {}},
      {{""}, {}},
      {{" \t "}, {}},
      {{"ci 0 0 1", "0 0 1 1", "sl 0 0 1 1", "ch 0 0 1 0 t"},
       {kEntCirc, kEntLine, kEntSld2, kEntText}},
  };
  // Each case gets a new data set, because layers, colours and open modes would otherwise carry
  // over into the next case.
  for (const auto& c : cases) {
    TJGdata jg;
    ReadLines(jg, c.lines);
    EXPECT_EQ(Kinds(jg), c.kinds) << *c.lines.begin();
    // EntN is a separate counter and could drift from the lists even when the kinds match.
    EXPECT_EQ(jg.EntN, static_cast<int32_t>(c.kinds.size()));
  }
}

// In "hs 1 2 3" the keyword itself fills the x1 place as 0, so the three numbers move on to y1, x2
// and y2.
TEST(ReaderDispatch, KeywordThatIsNotANumberReadsAsZero) {
  TJGdata jg;
  ReadLines(jg, {"hs 1 2 3", "pt 4 5 6"});
  ASSERT_EQ(jg.EntLineN, 2);
  const TJwwEntLine& a = jg.EntLine[0];
  EXPECT_EQ(a.x1, 0.0);
  EXPECT_EQ(a.y1, 1.0);
  EXPECT_EQ(a.x2, 2.0);
  EXPECT_EQ(a.y2, 3.0);
  EXPECT_EQ(jg.EntLine[1].y1, 4.0);
  // The "hs" rule did not apply.
  EXPECT_EQ(jg.LGrpScale[0], 1.0);
}

// The colour from "pn5" is carried on to both the point and the mark that follow it.
TEST(ReaderDispatch, EveryEntityKeepsItsFields) {
  TJGdata jg;
  ReadLines(jg, {" 0 0 100 0", "ci 1 2 5", "ci 1 2 5 0 90 0.5 30", "pn5", "pt 1 2",
                 "pt 3 4 1.5 45 3", "BL 7 8 窓 A", "se 1 2 3 0.5 0.1 0.2 0.3 5",
                 "sg 1 2 3 0.5 0.1 0.2 0.3 2.5", "x 1 2 3"});
  const TJwwEntLine& l = jg.EntLine[0];
  EXPECT_EQ(l.x1, 0);
  EXPECT_EQ(l.x2, 100);
  EXPECT_EQ(l.y2, 0);
  // No polyline is open, so the curve number is 0. Colour and line type are the starting values,
  // since no line has set them yet.
  EXPECT_EQ(l.CrvNo, 0);
  EXPECT_EQ(l.att.Col, 1);
  EXPECT_EQ(l.att.Ltp, 1);
  EXPECT_EQ(jg.EntCirc[0].cr, 5);
  // After the radius an arc line gives sa, ea, he, ka, while the solid lines below give he, ka,
  // sa, da. Swapping the two orders would still parse, so every value here differs.
  const TJwwEntArc& a = jg.EntArc[0];
  EXPECT_EQ(a.sa, 0);
  EXPECT_EQ(a.ea, 90);
  EXPECT_EQ(a.he, 0.5);
  EXPECT_EQ(a.ka, 30);
  EXPECT_EQ(jg.EntPnt[0].att.Col, 5);
  EXPECT_EQ(jg.EntPnt[0].py, 2);
  const TJwwEntMark& m = jg.EntMark[0];
  EXPECT_EQ(m.att.Col, 5);
  EXPECT_EQ(m.bai, 1.5);
  EXPECT_EQ(m.ang, 45);
  EXPECT_EQ(m.cod, 3);
  // The name ends at the blank, and the extra field "A" does not stop the rule from applying.
  EXPECT_EQ(jg.EntBlk[0].nam, u"窓");
  const TJwwEntSldC& e = jg.EntSldE[0];
  EXPECT_EQ(e.cx, 1);
  EXPECT_EQ(e.cr, 3);
  EXPECT_EQ(e.he, 0.5);
  EXPECT_EQ(e.ka, 0.1);
  EXPECT_EQ(e.sa, 0.2);
  EXPECT_EQ(e.da, 0.3);
  EXPECT_EQ(e.fl, 5);
  EXPECT_EQ(jg.EntSldG[0].ri, 2.5);
  EXPECT_EQ(jg.EntLine[1].x1, 0);  // "x" reads as 0
}

TEST(ReaderDispatch, HeaderLines) {
  TJGdata jg;
  ReadLines(jg, {"file=C:\\jww\\my house.jww", "hk 1.25",
                 "hs 100 50 1 1 1 1 1 1 1 1 1 1 1 1 1 0.5", "hzs 420 297",
                 "hcw 1 2 3 4 5 6 7 8 9 10", "hch 2 2 2 2 2 2 2 2 2 11",
                 "hcd 0 0 0 0 0 0 0 0 0 0.5", "hcc 1 1 1 1 1 1 1 1 1 7", "bz", "hn 1 2 3 4"});
  EXPECT_EQ(jg.ZumenFile, u"C:\\jww\\my house.jww");
  EXPECT_EQ(jg.Jikukaku, 1.25);
  // The sixteen scales fill entries 0 to 15, so the last value, 0.5, lands in entry 15.
  EXPECT_EQ(jg.LGrpScale[0], 100);
  EXPECT_EQ(jg.LGrpScale[1], 50);
  EXPECT_EQ(jg.LGrpScale[15], 0.5);
  EXPECT_EQ(jg.ZumenXsize, 420);
  EXPECT_EQ(jg.ZumenYsize, 297);
  // Text kinds count from 1, unlike the scales: ten values fill entries 1 to 10, and the closing
  // 11 of "hch" is the height of kind 10.
  EXPECT_EQ(jg.Mojisyu[1].w, 1);
  EXPECT_EQ(jg.Mojisyu[10].w, 10);
  EXPECT_EQ(jg.Mojisyu[10].h, 11);
  EXPECT_EQ(jg.Mojisyu[10].d, 0.5);
  EXPECT_EQ(jg.Mojisyu[10].c, 7);
  EXPECT_TRUE(jg.Zusun);
  EXPECT_EQ(jg.AreaX2, 3);
  EXPECT_EQ(jg.AreaY2, 4);
  EXPECT_EQ(jg.EntN, 0);
}

// Fifteen values are one too few, and even the first is not stored: the entry keeps its default of
// 1.0 instead of 100.
TEST(ReaderDispatch, ScaleLineNeedsAllSixteenValues) {
  TJGdata jg;
  ReadLines(jg, {"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100"});
  EXPECT_EQ(jg.LGrpScale[0], 1.0);
}

TEST(ReaderDispatch, ColourTableLine) {
  TJGdata jg;
  ReadLines(jg, {"hrgb 255 65280 16711680 0 0 0 0 0"});
  EXPECT_EQ(jg.RGB[1], 255);
  EXPECT_EQ(jg.RGB[2], 65280);
  EXPECT_EQ(jg.RGB[3], 16711680);
  EXPECT_EQ(jg.RGB[8], 0);

  // With seven values the rule does not apply at all, so entry 1 keeps its 0. The line has eight
  // fields, which is also too many for the four-number rule.
  TJGdata seven;
  ReadLines(seven, {"hrgb 255 65280 16711680 0 0 0 0"});
  EXPECT_EQ(seven.RGB[1], 0);
  EXPECT_EQ(seven.EntN, 0);

  // More values than the table holds: entries 1..356 are filled, the rest ignored.
  std::string line = "hrgb";
  for (int k = 1; k <= 399; ++k) line += " " + std::to_string(k);
  TJGdata many;
  many.ReadTempLine(FromUtf8(line));
  EXPECT_EQ(many.RGB[1], 1);
  EXPECT_EQ(many.RGB[356], 356);
}

}  // namespace
}  // namespace vilk
