// The state the reader carries from line to line: layers, attributes,
// current values, polyline and dimension modes, indicated points.
#include <gtest/gtest.h>

#include "ReadLines.h"

namespace vilk {
namespace {

using test::ReadLines;

// Layer names sit at group * 16 + layer, with both read as hexadecimal digits: A and B give 10 *
// 16 + 11 = 171. A run of blanks inside a name shrinks to one.
TEST(ReaderState, LayerNamesGoToTheLatestGroupAndLayer) {
  TJGdata jg;
  ReadLines(jg, {"lgA", "lyB", "lyn#lv 1500", "lgn#lv2700,2階  roof", "lyn"});
  EXPECT_EQ(jg.LayName[171], u"");  // the last "lyn" had an empty name
  EXPECT_EQ(jg.LGrpName[10], u"#lv2700,2階 roof");

  // The same lines without the closing "lyn" show that the name had been stored before the empty
  // one replaced it.
  TJGdata named;
  ReadLines(named, {"lgA", "lyB", "lyn#lv 1500"});
  EXPECT_EQ(named.LayName[171], u"#lv 1500");
  EXPECT_EQ(named.w_LGrp, 10);
  EXPECT_EQ(named.w_Lay, 11);
}

// The Cur fields keep the first group and layer, while the w_ fields follow the latest. The digit
// may be lower case, as "lgf" selects group 15, and a missing digit selects 0, as the bare "lg"
// does.
TEST(ReaderState, LayerGroupAndLayerLines) {
  TJGdata jg;
  ReadLines(jg, {"lg1 3", "ly2 5", "lgf", "lyG 7", "lg"});
  EXPECT_EQ(jg.LGrpStat[1], 3);
  EXPECT_EQ(jg.LayStat[1 * 16 + 2], 5);
  EXPECT_EQ(jg.LayStat[15 * 16 + 0], 7);  // "G" is no digit: layer 0
  EXPECT_EQ(jg.CurLGrp, 1);               // only the first line counts
  EXPECT_EQ(jg.CurLay, 2);
  EXPECT_EQ(jg.w_LGrp, 0);
  EXPECT_EQ(jg.w_Lay, 0);
}

// Each attribute is given twice with different values, so that a mix-up between the Cur fields,
// which keep the first, and the w_ fields, which follow the last, cannot pass.
TEST(ReaderState, FirstValueOfEachAttributeIsTheHostsCurrentValue) {
  TJGdata jg;
  ReadLines(jg, {"lc3", "lt2", "lw4", "cn0 2.5 3.5 0.5 6", "cn\"$ＭＳ 明朝", "lc5", "lt7", "lw9",
                 "cn0 1 1 1 1", "cn\"$Arial Narrow"});
  EXPECT_EQ(jg.CurCol, 3);
  EXPECT_EQ(jg.CurLtp, 2);
  EXPECT_EQ(jg.CurWid, 4);
  EXPECT_TRUE(jg.WidF);
  EXPECT_EQ(jg.CurMjs, 0);
  EXPECT_EQ(jg.CurMjsW, 2.5);
  EXPECT_EQ(jg.CurMjsH, 3.5);
  EXPECT_EQ(jg.CurMjsD, 0.5);
  EXPECT_EQ(jg.CurMjsC, 6);
  // The opening quote lets the font name contain a blank.
  EXPECT_EQ(jg.CurFont, u"ＭＳ 明朝");
  EXPECT_EQ(jg.w_Col, 5);
  EXPECT_EQ(jg.w_Ltp, 7);
  EXPECT_EQ(jg.w_Wid, 9);
  EXPECT_EQ(jg.w_MjsW, 1);
  EXPECT_EQ(jg.w_Font, u"Arial Narrow");
}

TEST(ReaderState, TextsTakeKindSizeColourBasePointAndFont) {
  TJGdata jg;
  // "cn3" picks the third value of the "hcw" and "hcc" tables, whereas "cn0" brings its own width,
  // height, spacing and colour. The line colour is set to 1 so that taking it by mistake would
  // show.
  ReadLines(jg, {"hcw 1 2 3 4 5 6 7 8 9 10", "hcc 1 2 3 4 5 6 7 8 9 10", "lc1", "cn3", "cc5",
                 "cn$Gothic", "cs 0 0 1 0 \"A B", "cn0 2.5 3.5 0.5 6", "cc9",
                 "cz 4 5 1 0 2400", "c2 4 5 1 0 \"0, g"});
  ASSERT_EQ(jg.EntTextN, 3);
  const TJwwEntText& a = jg.EntText[0];
  EXPECT_EQ(a.no, 2);
  EXPECT_EQ(a.st, u"A B");
  EXPECT_EQ(a.cn, 3);
  EXPECT_EQ(a.mw, 3);
  EXPECT_EQ(a.att.Col, 3);  // the text kind's colour, not the line colour
  EXPECT_EQ(a.cc, 5);
  EXPECT_EQ(a.fo, u"Gothic");
  const TJwwEntText& b = jg.EntText[1];
  // The number tells which keyword made the text: 2 for "cs", 8 for "cz" and 9 for "c2".
  EXPECT_EQ(b.no, 8);
  EXPECT_EQ(b.st, u"2400");
  EXPECT_EQ(b.cn, 0);
  EXPECT_EQ(b.mw, 2.5);
  EXPECT_EQ(b.mh, 3.5);
  EXPECT_EQ(b.md, 0.5);
  EXPECT_EQ(b.att.Col, 6);
  // The 5 set earlier does not survive: an invalid base point resets it to 0.
  EXPECT_EQ(b.cc, 0);  // base point 9 is out of range
  EXPECT_EQ(b.x1, 4);
  EXPECT_EQ(b.y1, 5);
  EXPECT_EQ(b.x2, 1);
  EXPECT_EQ(jg.EntText[2].no, 9);
  EXPECT_EQ(jg.EntText[2].st, u"0, g");
}

// "msg" opens the dimension mode, the next line is held back instead of being added, and the "cs"
// after it joins both into one entity.
TEST(ReaderState, DimensionJoinsThePendingLineAndTheText) {
  TJGdata jg;
  ReadLines(jg, {"lc2", "msg", "0 0 910 0", "lc4", "cs 455 1 1 0 \"9100", "cs 0 0 1 0 \"x"});
  EXPECT_EQ(jg.EntLineN, 0);
  ASSERT_EQ(jg.EntDimN, 1);
  const TJwwEntDim& d = jg.EntDim[0];
  EXPECT_EQ(d.lin.x2, 910);
  EXPECT_EQ(d.lin.att.Col, 2);  // the line kept the colour of its own line
  EXPECT_EQ(d.att.Col, 4);
  EXPECT_EQ(d.txt.no, 2);
  EXPECT_EQ(d.txt.st, u"9100");
  EXPECT_EQ(d.txt.x1, 455);
  // The dimension ends the mode: the next "cs" is a plain text.
  EXPECT_EQ(jg.EntTextN, 1);
  EXPECT_EQ(jg.EntNo[0].yn, kEntDim);
  EXPECT_EQ(jg.EntNo[1].yn, kEntText);
}

// Each "pl" takes the next number, and lines outside a polyline get 0. A "#", a colour change or
// another entity closes it, so the line after "lc3" is no longer part of polyline 2. A new "pl"
// also ends the dimension mode, since the line after it is stored as number 5.
TEST(ReaderState, PolylinesNumberTheirSegments) {
  TJGdata jg;
  ReadLines(jg, {"pl", "0 0 1 0", "1 0 1 1", "1 1 0 1", "#", "0 1 0 0",   // 1 1 1 0
                 "pl", "5 5 6 6", "lc3", "6 6 7 7",                       // 2 0
                 "pl", "8 8 9 9", "ci 0 0 1", "9 9 10 10",                // 3 0
                 "pl", "1 1 2 2", "msg", "0 0 1 1", "pl", "2 2 3 3"});     // 4 (dim line) 5
  std::vector<int32_t> crv;
  for (const auto& l : jg.EntLine) crv.push_back(l.CrvNo);
  EXPECT_EQ(crv, (std::vector<int32_t>{1, 1, 1, 0, 2, 0, 3, 0, 4, 5}));
  EXPECT_EQ(jg.EntSunLine.x2, 1);  // the line after "msg" waits for its text
}

// "z" with digit n sets bit n - 1, and repeating it changes nothing: z1, z1, z3 give 1 | 4 = 5,
// where adding would give 6. In the same way z2 and z5 give 2 | 16 = 18. The first entity uses up
// both the bits and the point number, so the one after it has 0 for each.
TEST(ReaderState, AttributeBitsAndPointNumberBelongToTheNextEntity) {
  TJGdata jg;
  ReadLines(jg, {"z1", "z1", "z3", "hhp12ln", "ci 0 0 5", "ci 0 0 6", "z2", "z5", "hhp7",
                 "0 0 1 1", "0 0 2 2", "pl", "z4", "1 1 2 2", "3 3 4 4"});
  EXPECT_EQ(jg.EntCirc[0].att.Attr, 5);
  EXPECT_EQ(jg.EntCirc[0].att.IPNo, 12);
  EXPECT_EQ(jg.EntCirc[1].att.Attr, 0);
  EXPECT_EQ(jg.EntCirc[1].att.IPNo, 0);
  EXPECT_EQ(jg.EntLine[0].att.Attr, 18);
  EXPECT_EQ(jg.EntLine[0].att.IPNo, 7);
  EXPECT_EQ(jg.EntLine[1].att.Attr, 0);
  EXPECT_EQ(jg.EntLine[1].att.IPNo, 0);
  // A plain line resets the bits but leaves the polyline open.
  EXPECT_EQ(jg.EntLine[2].att.Attr, 8);
  EXPECT_EQ(jg.EntLine[3].att.Attr, 0);
  // Unlike "lc3", the "z4" line between "pl" and its segments does not close the polyline.
  EXPECT_EQ(jg.EntLine[3].CrvNo, 1);
}

// The suffix after the number decides sta: none gives 0, "-" 1, "ln" 2, "ci" 3 and "ch" 4.
TEST(ReaderState, IndicatedPoints) {
  const struct {
    const char* line;
    int32_t k, sta;
  } cases[] = {{"hp3ln 10 20", 3, 2}, {"hp5 10 20", 5, 0},  {"hp6- 10 20", 6, 1},
               {"hp7ci 10 20", 7, 3}, {"hp8ch 10 20", 8, 4}, {"hp99ln 10 20", 99, 2}};
  for (const auto& c : cases) {
    TJGdata jg;
    jg.ReadTempLine(FromUtf8(c.line));
    const TJwwIndPoint& p = jg.IPoints[static_cast<size_t>(c.k)];
    EXPECT_TRUE(p.flg) << c.line;
    EXPECT_EQ(p.x, 10) << c.line;
    EXPECT_EQ(p.y, 20) << c.line;
    EXPECT_EQ(p.sta, c.sta) << c.line;
    EXPECT_EQ(jg.IPointN, 1) << c.line;
  }
  // Numbers outside 1 to 99, a missing number and a missing coordinate each leave every entry
  // unset. Entry 0 exists but cannot be reached.
  for (const char* line : {"hp0ln 10 20", "hp100ln 10 20", "hpln 10 20", "hp3ln 10"}) {
    TJGdata jg;
    jg.ReadTempLine(FromUtf8(line));
    EXPECT_EQ(jg.IPointN, 0) << line;
    for (const auto& p : jg.IPoints) EXPECT_FALSE(p.flg) << line;
  }
}

// The solid colour stays until the next "lc10": "lc3 999" changes the colour number of the second
// solid to 3, but its 999 is ignored.
TEST(ReaderState, SolidColourComesFromColourTen) {
  TJGdata jg;
  ReadLines(jg, {"lc10 255", "sl 0 0 5 0 5 5 0 5", "lc3 999", "sc 0 0 5 1 0 0 6.28 100"});
  EXPECT_EQ(jg.EntSld4[0].Color, 255);
  EXPECT_EQ(jg.EntSld4[0].att.Col, 10);
  EXPECT_EQ(jg.EntSldC[0].Color, 255);  // only colour 10 changes the solid colour
  EXPECT_EQ(jg.EntSldC[0].att.Col, 3);
}

struct Corners {
  int32_t kind;
  std::vector<double> xy;  // stored corners in order
};

// Kind 0 means the line did not add exactly one entity, and -1 that it added something other than
// a solid of corners. No case expects either, so both show up as a mismatch.
Corners SolidOf(const char* line) {
  TJGdata jg;
  jg.ReadTempLine(FromUtf8(line));
  if (jg.EntN != 1) return {0, {}};
  switch (jg.EntNo[0].yn) {
    case kEntSld2: {
      const auto& s = jg.EntSld2[0];
      return {kEntSld2, {s.x1, s.y1, s.x2, s.y2}};
    }
    case kEntSld3: {
      const auto& s = jg.EntSld3[0];
      return {kEntSld3, {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3}};
    }
    case kEntSld4: {
      const auto& s = jg.EntSld4[0];
      return {kEntSld4, {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4}};
    }
    default:
      return {-1, {}};
  }
}

// Among four corners any repeat is dropped and the first occurrence stays: in "0 0 5 0 0 0 0 5"
// the third equals the first, which leaves a triangle. With three corners only neighbours are
// compared, so "0 0 5 0 0 0" remains a triangle though it ends where it began.
TEST(ReaderState, SolidCornerRules) {
  const struct {
    const char* line;
    Corners want;
  } cases[] = {
      {"sl 1 2 3 4", {kEntSld2, {1, 2, 3, 4}}},
      {"sl 0 0 0 0 5 5", {kEntSld2, {0, 0, 5, 5}}},
      {"sl 0 0 5 5 5 5", {kEntSld2, {0, 0, 5, 5}}},
      {"sl 0 0 5 0 0 0", {kEntSld3, {0, 0, 5, 0, 0, 0}}},
      {"sl 0 0 5 0 5 5", {kEntSld3, {0, 0, 5, 0, 5, 5}}},
      {"sl 0 0 0 0 0 0 7 7", {kEntSld2, {0, 0, 7, 7}}},
      {"sl 1 1 7 7 7 7 7 7", {kEntSld2, {1, 1, 7, 7}}},
      {"sl 0 0 0 0 5 5 5 5", {kEntSld2, {0, 0, 5, 5}}},
      {"sl 0 0 5 0 5 5 0 0", {kEntSld3, {0, 0, 5, 0, 5, 5}}},
      {"sl 0 0 5 0 5 5 5 0", {kEntSld3, {0, 0, 5, 0, 5, 5}}},
      {"sl 0 0 5 0 5 5 5 5", {kEntSld3, {0, 0, 5, 0, 5, 5}}},
      {"sl 0 0 5 0 0 0 0 5", {kEntSld3, {0, 0, 5, 0, 0, 5}}},
      {"sl 0 0 5 0 5 0 0 5", {kEntSld3, {0, 0, 5, 0, 0, 5}}},
      {"sl 0 0 0 0 5 0 5 5", {kEntSld3, {0, 0, 5, 0, 5, 5}}},
      {"sl 0 0 5 0 5 5 0 5", {kEntSld4, {0, 0, 5, 0, 5, 5, 0, 5}}},
      {"sl 0 0 1e-12 -1e-12 5 5", {kEntSld2, {0, 0, 5, 5}}},
  };
  for (const auto& c : cases) {
    const Corners got = SolidOf(c.line);
    EXPECT_EQ(got.kind, c.want.kind) << c.line;
    // The comparison is exact, so in the 1e-12 case the merged corner must be the first one, 0 0,
    // and not a mean of the two.
    EXPECT_EQ(got.xy, c.want.xy) << c.line;
  }
}

TEST(ReaderState, SolidCornersExactlyOneToleranceApart) {
  // 0 and 1e-12 differ by exactly the tolerance; 2e-12 is beyond it.
  EXPECT_EQ(SolidOf("sl 0 0 1e-12 0 5 5").kind, kEntSld2);
  EXPECT_EQ(SolidOf("sl 0 0 2e-12 0 5 5").kind, kEntSld3);
  // The fourth corner is matched with the first under the same tolerance, so a nearly closed
  // outline becomes a triangle.
  EXPECT_EQ(SolidOf("sl 0 0 5 0 5 5 1e-12 0").kind, kEntSld3);
  EXPECT_EQ(SolidOf("sl 0 0 5 0 5 5 2e-12 5").kind, kEntSld4);
}

// The circle cancels the mode opened by "msg", so the "cs" that follows finds no dimension to
// complete and stays a plain text.
TEST(ReaderState, EntityEndsBothModes) {
  TJGdata jg;
  ReadLines(jg, {"msg", "ci 0 0 1", "cs 0 0 1 0 t"});
  EXPECT_EQ(jg.EntDimN, 0);
  EXPECT_EQ(jg.EntTextN, 1);
  EXPECT_FALSE(jg.w_DimFl);
}

}  // namespace
}  // namespace vilk
