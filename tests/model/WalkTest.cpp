/*
 * Checks the walks that hand a model's items to a callable, together with their draw position:
 * ForEachItem goes through the whole draw order, ForEachItemAt through a given list of positions.
 * Trace writes down each call as text, so one comparison covers which items were met, in what
 * order and as which kind. Entries that lead to no stored record must be passed over without
 * stopping the walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ModelWalk.h"

namespace vilk {
namespace {

// What a walk met, as "position:kind:red" per call.
struct Trace {
  std::vector<std::string> seen;
  // The record type selects the overload, so the kind written down shows which array the walk read
  // from.
  void operator()(size_t i, const T3DLine& l) { Add(i, "line", l.r); }
  void operator()(size_t i, const T3DFace3& f) { Add(i, "triangle", f.r); }
  void operator()(size_t i, const T3DFace4& f) { Add(i, "quadrilateral", f.r); }
  void Add(size_t i, const char* kind, int32_t r) {
    seen.push_back(std::to_string(i) + ":" + kind + ":" + std::to_string(r));
  }
};

// Line 10, triangle 20, line 30, quadrilateral 40.
void FillMixed(T3DEntData& m) {
  const T3DPoint a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
  m.AddLine(10, 0, 0, a, b);
  m.AddFace3(20, 0, 0, a, b, c);
  m.AddLine(30, 0, 0, b, c);
  m.AddFace4(40, 0, 0, a, b, c, d);
}

TEST(ModelWalk, VisitsEveryItemInDrawOrder) {
  T3DEntData m;
  FillMixed(m);
  Trace t;
  // The walk has to call this very object and not a copy, since the calls are read from t.seen
  // afterwards.
  ForEachItem(m, t);
  EXPECT_EQ(t.seen, (std::vector<std::string>{"0:line:10", "1:triangle:20", "2:line:30",
                                              "3:quadrilateral:40"}));
  T3DEntData empty;
  Trace none;
  ForEachItem(empty, none);
  EXPECT_TRUE(none.seen.empty());
}

TEST(ModelWalk, SkipsEntriesThatNameNothing) {
  // Each case damages a freshly filled model in one way. The items left keep their original
  // positions: with entry 0 spoilt the trace starts at 1. Both bounds matter, the count and the
  // real array size, as a count of 2 over an array cut to 1 shows.
  struct Case {
    const char* what;
    void (*spoil)(T3DEntData&);
    std::vector<std::string> want;
  } cases[] = {
      {"negative index", [](T3DEntData& m) { m.en[0].en = -1; },
       {"1:triangle:20", "2:line:30", "3:quadrilateral:40"}},
      {"index past the count", [](T3DEntData& m) { m.en[2].en = 2; },
       {"0:line:10", "1:triangle:20", "3:quadrilateral:40"}},
      {"count past the array", [](T3DEntData& m) { m.ln.resize(1); m.lnN = 2; },
       {"0:line:10", "1:triangle:20", "3:quadrilateral:40"}},
      {"negative count", [](T3DEntData& m) { m.f4N = -1; },
       {"0:line:10", "1:triangle:20", "2:line:30"}},
      {"unknown kind", [](T3DEntData& m) { m.en[1].et = static_cast<ItemKind>(0); },
       {"0:line:10", "2:line:30", "3:quadrilateral:40"}},
      {"draw order past its array", [](T3DEntData& m) { m.en.resize(2); m.enN = 4; },
       {"0:line:10", "1:triangle:20"}},
      {"negative draw order", [](T3DEntData& m) { m.enN = -3; }, {}},
  };
  for (const Case& c : cases) {
    T3DEntData m;
    FillMixed(m);
    c.spoil(m);
    Trace t;
    ForEachItem(m, t);
    EXPECT_EQ(t.seen, c.want) << c.what;
  }
}

TEST(ModelWalk, VisitsChosenPositionsInTheOrderGiven) {
  T3DEntData m;
  FillMixed(m);
  m.en[1].en = 5;  // names nothing
  // Position 1 is spoilt above, -1 is below the range and 4 is one past the last entry, so these
  // three are skipped. Position 3 is listed twice and is visited twice.
  const int32_t positions[] = {3, 0, 1, -1, 4, 2, 3};
  Trace t;
  ForEachItemAt(m, positions, t);
  EXPECT_EQ(t.seen, (std::vector<std::string>{"3:quadrilateral:40", "0:line:10", "2:line:30",
                                              "3:quadrilateral:40"}));
}

}  // namespace
}  // namespace vilk
