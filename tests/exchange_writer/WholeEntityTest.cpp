// Whole entities: the attribute lines before each entity, the overrides,
// polylines in both walks, and the walks' frame ("bz", closing layer lines).
#include <gtest/gtest.h>

#include "WriterTestSupport.h"
#include "util/MyFunc.h"

namespace vilk {
namespace {

using Lines = std::vector<std::string>;
using test::Feed;
using test::Out;

TEST(WriterWhole, LineWithAttributesAndOverrides) {
  ExchangeWriter jg;
  Feed(jg, {"lg2", "ly3", "lc4", "lt5", "lw6", "z2", "0 0 1 0"});
  jg.S_Init();
  jg.S_EntLine(0, -1, -1, -1, -1, -1);
  EXPECT_EQ(Out(jg), (Lines{"lg2", "ly3", "lc4", "lt5", "lw6", "z2", "0 0 1 0"}));
  jg.StopJwwGaibu();
  // Layer group and layer are taken when 0..15, the rest when not negative.
  jg.S_EntLine(0, 7, 16, 1, -1, 0);
  EXPECT_EQ(Out(jg), (Lines{"lg7", "ly3", "lc1", "lw0", "z2", "0 0 1 0"}));
  jg.StopJwwGaibu();
  jg.S_EntLine(1, -1, -1, -1, -1, -1);  // no such line
  EXPECT_TRUE(Out(jg).empty());
}

TEST(WriterWhole, PointsTextsAndSolidColours) {
  ExchangeWriter jg;
  Feed(jg, {"pn6", "pt 1 2", "cn0 2 3 0.5 7", "cc4", "cn\"$A B", "cz 0 0 1 0 \"2400",
            "lc10 255", "sl 0 0 5 0 5 5", "lc3", "sl 0 0 5 0 5 5"});
  jg.S_Init();
  jg.S_EntTen(0, -1, -1, -1, -1);
  jg.S_EntText(0, -1, -1, -1, -1);
  jg.S_EntText(0, -1, -1, 9, 2);      // a colour forces a free size of the text's own size
  jg.S_EntSolid3(0, -1, -1, -1, -1);  // its own colour
  jg.S_EntSolid3(0, -1, -1, -1, 65280);
  jg.S_EntSolid3(1, -1, -1, -1, -1);  // colour 3
  jg.S_EntSolid3(1, -1, -1, 10, 16711680);
  EXPECT_EQ(Out(jg), (Lines{"lg0", "ly0", "pn6", "pt 1 2",                              //
                            "cn0 2 3 0.5 7", "cc4", "cn\"$A B", "cz 0 0 1 0 \"2400",  //
                            "cn0 2 3 0.5 9", "cc2", "cz 0 0 1 0 \"2400",              //
                            "lc10 255", "sl 0 0 5 0 5 5",                             //
                            "lc10 65280", "sl 0 0 5 0 5 5",                           //
                            "lc3", "sl 0 0 5 0 5 5",                                  //
                            "lc10 16711680", "sl 0 0 5 0 5 5"}));
}

// A dimension's line keeps its bits and the dimension its own: the line's
// go before "msg", the dimension's between its line and its text, where the
// reader gives them to each.
TEST(WriterWhole, DimensionAttributes) {
  ExchangeWriter jg;
  Feed(jg, {"lc5", "msg", "z1", "z3", "0 0 3 4", "z2", "cs 1 2 1 0 \"x y"});
  ASSERT_EQ(jg.EntDimN, 1);
  ASSERT_EQ(jg.EntDim[0].lin.att.Attr, 5);
  ASSERT_EQ(jg.EntDim[0].att.Attr, 2);
  jg.S_Init();
  jg.S_EntDim(0, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Out(jg), (Lines{"lg0", "ly0", "lc5", "lt1", "cn1", "cc0", "cn\"$<ＭＳ ゴシック>", "z1",
                            "z3", "msg", "0 0 3 4", "z2", "cs 1 2 1 0 \"x y"}));
  ExchangeWriter back;
  test::ReadBack(jg, back);
  ASSERT_EQ(back.EntDimN, 1);
  EXPECT_EQ(back.EntDim[0].lin.att.Attr, 5);
  EXPECT_EQ(back.EntDim[0].att.Attr, 2);
  EXPECT_EQ(back.EntDim[0].txt.att.Attr, 2);
}

TEST(WriterWhole, AllInFileOrderWithOpenPolylines) {
  ExchangeWriter jg;
  Feed(jg, {"bz", "lg1", "ly2", "pl", "0 0 1 0", "1 0 1 1", "#", "ci 0 0 1", "pl", "z1",
            "2 2 3 3", "#", "BL 0 0 \"block", "lg0", "lc3", "5 5 6 6"});
  ASSERT_EQ(jg.CurLGrp, 1);
  jg.S_Init();
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Out(jg), (Lines{"bz", "lg1", "ly2", "lc1", "lt1", "pl", "0 0 1 0", "1 0 1 1", "#",
                            "ci 0 0 1", "pl", "z1", "2 2 3 3", "#", "lg0", "ly2", "lc3", "5 5 6 6",
                            "lg1", "ly2"}));
}

// S_EntAllp writes the polylines last, in increasing number, with their
// attribute lines before "pl" so the reader keeps them together.
TEST(WriterWhole, AllWithPolylinesLast) {
  ExchangeWriter jg;
  Feed(jg, {"lc2", "pl", "0 0 1 0", "1 0 1 1", "#", "lc3", "ci 0 0 1", "lc2", "pl", "2 2 3 3",
            "#", "lc4", "5 5 6 6"});
  jg.S_Init();
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Out(jg), (Lines{"lg0", "ly0", "lc3", "lt1", "ci 0 0 1", "lc4", "5 5 6 6",  //
                            "lc2", "pl", "0 0 1 0", "1 0 1 1", "#",                     //
                            "pl", "2 2 3 3", "#"}));
}

// A polyline whose segments differ in attributes cannot stay one polyline
// (the attribute line ends it for the reader): the rest starts a new one.
TEST(WriterWhole, PolylineSplitWhereAttributesChange) {
  ExchangeWriter jg;
  Feed(jg, {"pl", "0 0 1 0", "1 0 1 1", "1 1 2 2", "#"});
  jg.EntLine[1].att.Col = 5;
  jg.S_Init();
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  EXPECT_EQ(Out(jg), (Lines{"lg0", "ly0", "lc1", "lt1", "pl", "0 0 1 0", "lc5", "pl", "1 0 1 1",
                            "lc1", "pl", "1 1 2 2", "#"}));
}

// Esc pressed through the key-state seam: the walks look at EntNo
// positions 0, 100, 200 ... and S_EntAllp once more before each polyline;
// when it is down all output so far is discarded, the walk stops, and only
// the closing layer lines follow.
class EscAt {
 public:
  // Esc is down at the call numbered `down` (1 first; 0 never).
  explicit EscAt(int down) {
    calls_ = 0;
    down_ = down;
    SetEscapeKeyState([] { return ++calls_ == down_; });
  }
  ~EscAt() { SetEscapeKeyState(nullptr); }
  EscAt(const EscAt&) = delete;
  EscAt& operator=(const EscAt&) = delete;
  static int calls() { return calls_; }

 private:
  static inline int calls_ = 0;
  static inline int down_ = 0;
};

// 250 circles on layer group 2, each of one line, then three polylines;
// the host's current layer group and layer are 5 and 3.
void Drawing(ExchangeWriter& jg) {
  Feed(jg, {"lg5", "ly3", "lg2", "ly1"});
  for (int k = 0; k < 250; ++k) jg.ReadTempLine(u"ci 0 0 " + IntToText(k + 1));
  for (int k = 0; k < 3; ++k) Feed(jg, {"pl", "0 0 1 1", "1 1 2 0", "#"});
  jg.S_Init();
}

TEST(WriterWhole, EscStopsAWalkAndDiscardsItsOutput) {
  const Lines closing = {"lg5", "ly3"};
  struct Case {
    const char* name;
    bool polylinesLast;
    int escAt;           // call of the key state that finds Esc down, 0 none
    int calls;           // calls made
    size_t lines;        // lines written (the closing two included)
  };
  // S_EntAll: checks at entries 0, 100, 200 (of 256). S_EntAllp: the same,
  // then one before each of the three polylines.
  const Case cases[] = {
      {"all, no Esc", false, 0, 3, 4 + 250 + 3 * 4 + 2},
      {"all, Esc at entry 0", false, 1, 1, 2},
      {"all, Esc at entry 200", false, 3, 3, 2},
      {"polylines last, no Esc", true, 0, 6, 4 + 250 + 3 * 4 + 2},
      {"polylines last, Esc at entry 100", true, 2, 2, 2},
      {"polylines last, Esc before the second polyline", true, 5, 5, 2},
  };
  for (const Case& c : cases) {
    ExchangeWriter jg;
    Drawing(jg);
    const EscAt esc(c.escAt);
    if (c.polylinesLast) {
      jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    } else {
      jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
    EXPECT_EQ(EscAt::calls(), c.calls) << c.name;
    ASSERT_EQ(Out(jg).size(), c.lines) << c.name;
    const Lines out = Out(jg);
    EXPECT_EQ(Lines(out.end() - 2, out.end()), closing) << c.name;
  }
}

}  // namespace
}  // namespace vilk
