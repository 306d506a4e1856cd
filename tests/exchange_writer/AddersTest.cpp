// Adders add exactly what reading the matching writer's lines would add,
// with the same attribute state, degenerate cases and reductions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WriterTestSupport.h"

namespace vilk {
namespace {


// The same attribute state, set through the writer (in a data set that then
// reads the lines) and through the adders.
void WriteState(ExchangeWriter& g) {
  g.S_Init();
  g.S_SCol(0x123456);
  g.S_LGrp(2);
  g.S_Lay(3);
  g.S_Col(4, 0);
  g.S_Ltp(2, 0);
  g.S_Wid(7);
  g.S_Mjs(0, 2.5, 3, 0.5, 6, 0);
  g.S_Mbs(5);
  g.S_Font(u"A B");
  g.S_PCol(8, 0);
  g.S_Attr(8 | 16 | 1);
}

void AddState(ExchangeWriter& g) {
  g.A_SCol(0x123456);
  g.A_LGrp(2);
  g.A_Lay(3);
  g.A_Col(4, 0);
  g.A_Ltp(2, 0);
  g.A_Wid(7);
  g.A_Mjs(0, 2.5, 3, 0.5, 6, 0);
  g.A_Mbs(5);
  g.A_Font(u"A B");
  g.A_PCol(8, 0);
  g.A_Attr(8 | 16 | 1);
}

TEST(WriterAdders, AddAsIfReadFromTheWritersLines) {
  struct Case {
    const char* name;
    std::function<void(ExchangeWriter&, bool)> op;  // true: adder, false: writer
  };
  const Case cases[] = {
      {"line", [](ExchangeWriter& g, bool a) { a ? g.A_Line(0, 0, 1, 2) : g.S_Line(0, 0, 1, 2); }},
      {"point", [](ExchangeWriter& g, bool a) { a ? g.A_Ten(1, 2) : g.S_Ten(1, 2); }},
      {"mark", [](ExchangeWriter& g, bool a) { a ? g.A_Mark(1, 2, 0, 30, 20) : g.S_Mark(1, 2, 0, 30, 20); }},
      {"circle", [](ExchangeWriter& g, bool a) { a ? g.A_Circle(1, 2, 3) : g.S_Circle(1, 2, 3); }},
      {"arc", [](ExchangeWriter& g, bool a) {
         a ? g.A_Arc(1, 2, 3, 10, 20, 0.5, 5) : g.S_Arc(1, 2, 3, 10, 20, 0.5, 5);
       }},
      {"text", [](ExchangeWriter& g, bool a) {
         a ? g.A_Text(9, 1, 2, 0, 1, u"a b") : g.S_Text(9, 1, 2, 0, 1, u"a b");
       }},
      {"dimension", [](ExchangeWriter& g, bool a) {
         a ? g.A_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"") : g.S_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"");
       }},
      {"two-point solid", [](ExchangeWriter& g, bool a) {
         a ? g.A_Solid2(0, 0, 1, 1) : g.S_Solid2(0, 0, 1, 1);
       }},
      {"three-corner solid", [](ExchangeWriter& g, bool a) {
         a ? g.A_Solid3(0, 0, 1, 0, 1, 1) : g.S_Solid3(0, 0, 1, 0, 1, 1);
       }},
      {"four-corner solid", [](ExchangeWriter& g, bool a) {
         a ? g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1) : g.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
       }},
      {"reduced four-corner solid", [](ExchangeWriter& g, bool a) {
         a ? g.A_Solid4(0, 0, 1, 0, 1, 0, 1, 1) : g.S_Solid4(0, 0, 1, 0, 1, 0, 1, 1);
       }},
      {"circular solid", [](ExchangeWriter& g, bool a) {
         a ? g.A_SolidC(0, 0, 1, 2, 0, 0, 3, -1) : g.S_SolidC(0, 0, 1, 2, 0, 0, 3, -1);
       }},
      {"se solid", [](ExchangeWriter& g, bool a) {
         a ? g.A_SolidD(0, 0, 1, 2, 0, 0, 3, 100) : g.S_SolidD(0, 0, 1, 2, 0, 0, 3, 100);
       }},
      {"ring solid", [](ExchangeWriter& g, bool a) {
         a ? g.A_SolidO(0, 0, 2, 2, 0, 0, 3, 1) : g.S_SolidO(0, 0, 2, 2, 0, 0, 3, 1);
       }},
      {"globe ring solid", [](ExchangeWriter& g, bool a) {
         a ? g.A_SolidG(0, 0, 2, 2, 0, 0, 3, 1) : g.S_SolidG(0, 0, 2, 2, 0, 0, 3, 1);
       }},
      // Degenerate: neither writes nor adds.
      {"point line", [](ExchangeWriter& g, bool a) { a ? g.A_Line(1, 1, 1, 1) : g.S_Line(1, 1, 1, 1); }},
      {"blank text", [](ExchangeWriter& g, bool a) {
         a ? g.A_Text(0, 1, 2, 0, 1, u" ") : g.S_Text(0, 1, 2, 0, 1, u" ");
       }},
      {"dropped four-corner solid", [](ExchangeWriter& g, bool a) {
         a ? g.A_Solid4(0, 0, 1, 0, 0, 0, 1, 1) : g.S_Solid4(0, 0, 1, 0, 0, 0, 1, 1);
       }},
      {"ring without room", [](ExchangeWriter& g, bool a) {
         a ? g.A_SolidG(0, 0, 2, 2, 0, 0, 3, 2) : g.S_SolidG(0, 0, 2, 2, 0, 0, 3, 2);
       }},
  };
  for (const Case& c : cases) {
    ExchangeWriter written;
    written.WidF = true;
    WriteState(written);
    c.op(written, false);
    ExchangeWriter read;
    test::ReadBack(written, read);
    ExchangeWriter added;
    AddState(added);
    c.op(added, true);
    // Every field of every record, except for a dimension: the reader
    // gives the bits before "msg" to its line only, the adder to all three
    // records, so only the line's bits are compared.
    const bool full = c.name != std::string("dimension");
    if (!full && added.EntDimN == 1 && read.EntDimN == 1)
      added.EntDim[0].att.Attr = read.EntDim[0].att.Attr;
    EXPECT_EQ(test::EntityViews(added, full), test::EntityViews(read, full)) << c.name;
  }
}

TEST(WriterAdders, DifferencesFromTheWriters) {
  ExchangeWriter jg;
  jg.A_Arc(0, 0, 1, 0, 90, 0, 0);            // zero flatness becomes 1
  jg.A_Text(12, 0, 0, 1, 0, u"a");           // no outside 0..9 becomes 0
  jg.A_LGrp(5);
  jg.A_LGrp(16);                             // layer groups stay 0..15
  jg.A_Attr(8);
  jg.A_Circle(0, 0, 1);
  jg.A_Circle(0, 0, 2);                      // the bits stay for the next entity
  ASSERT_EQ(jg.EntArcN, 1);
  EXPECT_EQ(jg.EntArc[0].he, 1);
  EXPECT_EQ(jg.EntText[0].no, 0);
  EXPECT_EQ(jg.EntCirc[0].att.LGrp, 0);
  EXPECT_EQ(jg.EntCirc[1].att.Attr, 8);
}

TEST(WriterAdders, AttributeRecordFormReplacesAllSeven) {
  const TJwwEntAttr at{12, 1, 2, 3, 4, 5, 6};
  ExchangeWriter jg;
  jg.A_Col(7, 0);
  jg.A_Circle(at, 0, 0, 1);
  jg.A_Circle(at, 0, 0, 0);  // degenerate: nothing added, nothing replaced
  jg.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"a");
  ASSERT_EQ(jg.EntN, 2);
  const auto same = [&at](const TJwwEntAttr& a) {
    return a.IPNo == at.IPNo && a.LGrp == at.LGrp && a.Lay == at.Lay && a.Col == at.Col &&
           a.Ltp == at.Ltp && a.Wid == at.Wid && a.Attr == at.Attr;
  };
  EXPECT_TRUE(same(jg.EntCirc[0].att));
  EXPECT_TRUE(same(jg.EntDim[0].att));
  EXPECT_EQ(jg.EntDim[0].lin.att.Col, 7);  // the dimension's line keeps the state's
}

TEST(WriterAdders, AttributeAddersAndDisplayColours) {
  ExchangeWriter jg;
  jg.CurWid = 9;
  jg.CurFont = Text(u"F");
  jg.A_Col(10, 1);
  EXPECT_EQ(jg.w_Col, 101);
  EXPECT_EQ(jg.aCol, 0);  // colour 101 is black
  jg.A_PCol(3, 1);
  EXPECT_EQ(jg.w_PtCol, 3);
  EXPECT_EQ(jg.aCol, 192 * 256);
  jg.A_Mjs(0, 2, 2, 0, 102, 0);
  EXPECT_EQ(jg.aCol, 255);
  jg.A_Wid(-1);
  EXPECT_EQ(jg.w_Wid, 9);
  jg.A_Wid(-2);
  EXPECT_EQ(jg.w_Wid, 0);
  jg.A_Mbs(9);
  EXPECT_EQ(jg.w_Mbs, 0);
  jg.A_Font(u"");
  EXPECT_EQ(ToUtf8(jg.w_Font), "F");
  jg.A_SColRGB(1, 2, 300);
  EXPECT_EQ(jg.w_SlCol, 1 + 2 * 256);
  EXPECT_EQ(jg.aSCol, jg.w_SlCol);
  jg.A_Attr(31);
  EXPECT_EQ(jg.w_Attr, 23);
}

}  // namespace
}  // namespace vilk
