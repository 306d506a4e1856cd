// Entity lines: their format, the degenerate cases that write nothing, the
// four-corner reduction, and how the reader takes them back.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "WriterTestSupport.h"

namespace vilk {
namespace {

using Lines = std::vector<std::string>;
using test::Out;

// One call and the lines it must write, compared whole and in order. An empty list means that the
// call must write nothing at all.
struct Case {
  const char* name;
  std::function<void(ExchangeWriter&)> call;
  Lines lines;
};

// Each case gets a fresh writer, so no collected segment or recorded state carries over from the
// case before. S_Init is not called, as the calls in these tables set no attributes.
void Check(const Case& c) {
  ExchangeWriter jg;
  c.call(jg);
  EXPECT_EQ(Out(jg), c.lines) << c.name;
}

// Ordered comparisons with NaN are false, so a bare "closer than the limit" check would let such a
// line through; the table demands that nothing is written.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The limit is 1e-10, but its edge depends on the rule: points 1e-10 apart still make a line,
// while a radius of 1e-10 or a flatness of -1e-10 counts as zero. Marks are normalised instead of
// dropped: code 1e-11 becomes 1 and size -8 becomes -3. A blank dimension text becomes the length,
// sqrt(9 + 16) = 5, rounded to ten decimals when it is not exact.
TEST(WriterEntities, LinesWrittenOrSkipped) {
  const Case cases[] = {
      {"line", [](ExchangeWriter& g) { g.S_Line(0, 0.5, -3, 1e-7); }, {"0 0.5 -3 1E-7"}},
      {"line apart by 1e-10", [](ExchangeWriter& g) { g.S_Line(0, 0, 1e-10, 0); }, {"0 0 1E-10 0"}},
      {"line of coinciding points", [](ExchangeWriter& g) { g.S_Line(1, 1, 1 + 5e-11, 1); }, {}},
      {"line with NaN", [](ExchangeWriter& g) { g.S_Line(0, 0, kNaN, 1); }, {}},
      {"point", [](ExchangeWriter& g) { g.S_Ten(1, 2); }, {"pt 1 2"}},
      {"mark", [](ExchangeWriter& g) { g.S_Mark(1, 2, 0.5, 45, 11); }, {"pt 1 2 0.5 45 11"}},
      {"mark code and size", [](ExchangeWriter& g) { g.S_Mark(1, 2, 1e-11, 0, -8); }, {"pt 1 2 1 0 -3"}},
      {"circle", [](ExchangeWriter& g) { g.S_Circle(0, 0, 5); }, {"ci 0 0 5"}},
      {"circle of zero radius", [](ExchangeWriter& g) { g.S_Circle(0, 0, 1e-10); }, {}},
      {"circle of negative radius", [](ExchangeWriter& g) { g.S_Circle(0, 0, -1); }, {}},
      {"arc", [](ExchangeWriter& g) { g.S_Arc(0, 0, 5, 0, 90, 1, 0); }, {"ci 0 0 5 0 90 1 0"}},
      {"arc of zero flatness", [](ExchangeWriter& g) { g.S_Arc(0, 0, 5, 0, 90, -1e-10, 0); }, {}},
      {"text cz", [](ExchangeWriter& g) { g.S_Text(8, 10, 20, 1, 0, u"2400"); }, {"cz 10 20 1 0 \"2400"}},
      {"text other no", [](ExchangeWriter& g) { g.S_Text(12, 0, 0, 0, 1, u"a"); }, {"ch 0 0 0 1 \"a"}},
      {"text of zero direction", [](ExchangeWriter& g) { g.S_Text(0, 0, 0, 1e-11, 0, u"a"); }, {}},
      {"blank text", [](ExchangeWriter& g) { g.S_Text(0, 0, 0, 1, 0, u" \t\u3000"); }, {}},
      {"dimension", [](ExchangeWriter& g) { g.S_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"5 m"); },
       {"msg", "0 0 3 4", "cs 1 2 1 0 \"5 m"}},
      {"blank dimension text", [](ExchangeWriter& g) { g.S_Dim(0, 0, 3, 4, 1, 2, 1, 0, u" "); },
       {"msg", "0 0 3 4", "cs 1 2 1 0 \"5"}},
      {"dimension length to 1e-10", [](ExchangeWriter& g) { g.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u""); },
       {"msg", "0 0 1 1", "cs 0 0 1 0 \"1.4142135624"}},
      {"dimension of a point", [](ExchangeWriter& g) { g.S_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"a"); }, {}},
      {"dimension of zero direction", [](ExchangeWriter& g) { g.S_Dim(0, 0, 1, 0, 0, 0, 0, 0, u"a"); },
       {}},
      {"two-point solid", [](ExchangeWriter& g) { g.S_Solid2(0, 0, 5, 5); }, {"sl 0 0 5 5"}},
      {"two-point solid of a point", [](ExchangeWriter& g) { g.S_Solid2(5, 5, 5, 5); }, {}},
      {"three-corner solid", [](ExchangeWriter& g) { g.S_Solid3(0, 0, 5, 0, 5, 5); },
       {"sl 0 0 5 0 5 5"}},
      {"three-corner solid P1 = P3", [](ExchangeWriter& g) { g.S_Solid3(0, 0, 5, 0, 0, 0); }, {}},
      {"circular solid", [](ExchangeWriter& g) { g.S_SolidC(0, 0, 2, 3, 0, 0, 6.28, 5); },
       {"sc 0 0 2 3 0 0 6.28 5"}},
      {"circular solid code 3", [](ExchangeWriter& g) { g.S_SolidC(0, 0, 2, 3, 0, 0, 1, 3); }, {}},
      {"circular solid of zero height", [](ExchangeWriter& g) { g.S_SolidC(0, 0, 2, 0, 0, 0, 1, 0); },
       {}},
      {"se solid", [](ExchangeWriter& g) { g.S_SolidD(0, 0, 2, -3, 0, 0, 1, 100); },
       {"se 0 0 2 -3 0 0 1 100"}},
      {"se solid code 5", [](ExchangeWriter& g) { g.S_SolidD(0, 0, 2, 3, 0, 0, 1, 5); }, {}},
      {"ring", [](ExchangeWriter& g) { g.S_SolidO(0, 0, 2, 3, 0, 0, 1, 1.5); },
       {"so 0 0 2 3 0 0 1 1.5"}},
      {"globe ring", [](ExchangeWriter& g) { g.S_SolidG(0, 0, 2, 3, 0, 0, 1, 1.5); },
       {"sg 0 0 2 3 0 0 1 1.5"}},
      {"ring inner = outer", [](ExchangeWriter& g) { g.S_SolidO(0, 0, 2, 3, 0, 0, 1, 2); }, {}},
      {"ring without inner", [](ExchangeWriter& g) { g.S_SolidG(0, 0, 2, 3, 0, 0, 1, 0); }, {}},
      {"ring of zero height", [](ExchangeWriter& g) { g.S_SolidO(0, 0, 2, 0, 0, 0, 1, 1); }, {}},
  };
  for (const Case& c : cases) Check(c);
}

// Neighbouring corners that coincide merge, which leaves three corners in their order: with P2 =
// P1 the line holds P1, P3 and P4. Coinciding opposite corners (P3 = P1 or P4 = P2) drop the
// solid, and so do two merged pairs, since only two distinct points remain.
TEST(WriterEntities, FourCornerReductions) {
  const auto solid4 = [](double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4) {
    // The corners are captured by value because the closure runs later, in Check, when the
    // parameters of solid4 no longer exist.
    return [=](ExchangeWriter& g) { g.S_Solid4(x1, y1, x2, y2, x3, y3, x4, y4); };
  };
  const Case cases[] = {
      {"P2 = P1", solid4(0, 0, 0, 0, 5, 0, 5, 5), {"sl 0 0 5 0 5 5"}},
      {"P3 = P1", solid4(0, 0, 5, 0, 0, 0, 5, 5), {}},
      {"P4 = P1", solid4(0, 0, 5, 0, 5, 5, 0, 0), {"sl 0 0 5 0 5 5"}},
      {"P3 = P2", solid4(0, 0, 5, 0, 5, 0, 5, 5), {"sl 0 0 5 0 5 5"}},
      {"P4 = P2", solid4(0, 0, 5, 0, 5, 5, 5, 0), {}},
      {"P4 = P3", solid4(0, 0, 5, 0, 5, 5, 5, 5), {"sl 0 0 5 0 5 5"}},
      {"P2 = P1 and P4 = P3", solid4(0, 0, 0, 0, 5, 5, 5, 5), {}},
      {"four corners", solid4(0, 0, 5, 0, 5, 5, 0, 5), {"sl 0 0 5 0 5 5 0 5"}},
  };
  for (const Case& c : cases) Check(c);
}

TEST(WriterEntities, CollectedPolyline) {
  ExchangeWriter jg;
  jg.S_PLine();  // nothing collected
  jg.S_PLineSet(0, 0, 1, 0);
  jg.S_PLine();  // one segment: a plain line
  jg.S_PLineSet(1, 0, 1, 1);
  // Writing does not empty the collection: the first segment, already written as a plain line,
  // comes out again inside "pl" and "#" together with the second.
  jg.S_PLine();
  // Only the reset brings t_PLineN back to 0, so the S_PLine after it has nothing to write.
  jg.S_PLineReset();
  jg.S_PLine();
  EXPECT_EQ(jg.t_PLineN, 0);
  EXPECT_EQ(Out(jg), (Lines{"0 0 1 0", "pl", "0 0 1 0", "1 0 1 1", "#"}));
}

// What the reader makes of the writer's text lines.
TEST(WriterEntities, TextsReadBack) {
  ExchangeWriter jg;
  jg.S_Init();
  jg.S_Text(8, 10, 20, 1, 0, u"2400,0");
  // The content holds quotes, spaces and "=", and the text before it a comma; all of them must
  // survive behind the quote that opens the content on the line.
  jg.S_Text(9, 10, 20, 1, 0, u"\"q\" = 1");
  jg.S_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"");
  ExchangeWriter back;
  test::ReadBack(jg, back);
  ASSERT_EQ(back.EntTextN, 2);
  // The number has no field of its own on the line. It travels in the keyword: 8 is written as
  // "cz" and 9 as "c2".
  EXPECT_EQ(back.EntText[0].no, 8);
  EXPECT_EQ(ToUtf8(back.EntText[0].st), "2400,0");
  EXPECT_EQ(back.EntText[1].no, 9);
  EXPECT_EQ(ToUtf8(back.EntText[1].st), "\"q\" = 1");
  ASSERT_EQ(back.EntDimN, 1);
  // The dimension's line is kept inside its EntDim record, so it must not show up in the list of
  // plain lines as well.
  EXPECT_EQ(back.EntLineN, 0);
  EXPECT_EQ(back.EntDim[0].lin.x2, 3);
  EXPECT_EQ(back.EntDim[0].lin.y2, 4);
  // The writer puts a dimension's text on a "cs" line, which reads back as number 2.
  EXPECT_EQ(back.EntDim[0].txt.no, 2);
  // The text passed in was empty, so the writer filled in the length from (0, 0) to (3, 4).
  EXPECT_EQ(ToUtf8(back.EntDim[0].txt.st), "5");
}

}  // namespace
}  // namespace vilk
