/*
 * Checks how the text beside a point becomes a list of codes. FindCodeText picks a text by layer
 * and position and rewrites number 8 texts in the data set; the CodeList built from its result
 * splits that text into items through the same rules as SplitCodeText. The tests follow that path:
 * lookup and rewriting first, then splitting and its limits, then reading items by position. The
 * last test watches the lookups through the driver's callback.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "ConvertTestSupport.h"

namespace vilk::test {
namespace {

// Copies the first count items only, since the array is larger than most lists and its tail is not
// part of the list.
std::vector<Text> Items(const CodeList& c) {
  return std::vector<Text>(c.items.begin(), c.items.begin() + c.count);
}

// The text is stored with number no, must read normal after a lookup, and normal must split into
// items.
struct CodeCase {
  int32_t no;
  const char16_t* stored;
  const char16_t* normal;
  std::vector<Text> items;
};

TEST(FindCodeText, NormalisesNumberEightTextsInPlace) {
  // A number 8 text without a comma gains a second value: a plain number such as 2400 gets ",0",
  // while -300 or 2400d is doubled. A negative number drops what stands before its minus, so
  // GL-300 becomes -300,-300. Number 9 texts stay as stored.
  const std::vector<CodeCase> cases = {
      {8, u"2400", u"2400,0", {u"2400", u"0"}},
      {8, u"-300", u"-300,-300", {u"-300", u"-300"}},
      {8, u"0", u"0,0", {u"0", u"0"}},
      {8, u"GL-300", u"-300,-300", {u"-300", u"-300"}},
      {8, u"1-2", u"-2,-2", {u"-2", u"-2"}},
      {8, u"0,2400", u"0,2400", {u"0", u"2400"}},
      {8, u"1000,0", u"1000,0", {u"1000", u"0"}},
      {8, u"abc", u"abc,abc", {u"a", u"b", u"c", u"0", u"a", u"b", u"c"}},
      {8, u"2400d", u"2400d,2400d", {u"2400", u"d", u"0", u"2400", u"d"}},
      {8, u" 2400 ", u" 2400 ,0", {u"2400", u"0"}},
      {9, u"2400", u"2400", {u"2400"}},
      {9, u"GL-300", u"GL-300", {u"g", u"l", u"-300"}},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.stored));
    Drawing d;
    gen::TextAt(d.jg, {}, c.no, 3, 4, c.stored);
    const Text found = d.conv.FindCodeText(0, 3, 4);
    EXPECT_EQ(ToUtf8(found), ToUtf8(c.normal));
    // The rewriting must reach the data set itself and not just the returned text.
    EXPECT_EQ(ToUtf8(d.jg.EntText[0].st), ToUtf8(c.normal));
    // A second search sees the stored form and keeps it.
    EXPECT_EQ(ToUtf8(d.conv.FindCodeText(0, 3, 4)), ToUtf8(c.normal));
    EXPECT_EQ(Items(CodeList(found)), c.items);
  }
}

TEST(FindCodeText, LatestOnTheSameLayerWithinTolerance) {
  Drawing d;
  gen::TextAt(d.jg, {}, 8, 0, 0, u"100");
  gen::TextAt(d.jg, {}, 8, 1e-4, -1e-4, u"200");          // exactly at the tolerance
  gen::TextAt(d.jg, {0, 1, 1, 1}, 8, 0, 0, u"300");       // another layer
  gen::TextAt(d.jg, {}, 3, 0, 0, u"400");                 // not a code text
  gen::TextAt(d.jg, {}, 8, 0.0002, 0, u"500");            // too far
  gen::TextAt(d.jg, {}, 8, 5, 1.00011, u"600");
  // Texts 100 and 200 are both in reach of (0, 0); the later one wins.
  EXPECT_EQ(ToUtf8(d.conv.FindCodeText(0, 0, 0)), "200,0");
  EXPECT_EQ(ToUtf8(d.conv.FindCodeText(1, 0, 0)), "300,0");
  EXPECT_EQ(ToUtf8(d.conv.FindCodeText(0, 0.0002, 0)), "500,0");
  // Text 600 lies 0.00011 above this point, just over the tolerance of 0.0001.
  EXPECT_TRUE(d.conv.FindCodeText(0, 5, 1).empty());
  EXPECT_TRUE(d.conv.FindCodeText(2, 0, 0).empty());
  // The text that lost to a later one keeps its content.
  EXPECT_EQ(ToUtf8(d.jg.EntText[0].st), "100");
}

// Infinity minus infinity is not a number, so a query at the text's own coordinates fails as well.
TEST(FindCodeText, NonFiniteCoordinatesNeverMatch) {
  Drawing d;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  gen::TextAt(d.jg, {}, 8, nan, 0, u"1");
  gen::TextAt(d.jg, {}, 8, inf, 0, u"2");
  EXPECT_TRUE(d.conv.FindCodeText(0, nan, 0).empty());
  EXPECT_TRUE(d.conv.FindCodeText(0, inf, 0).empty());
  EXPECT_TRUE(d.conv.FindCodeText(0, 0, 0).empty());
}

struct SplitCase {
  const char16_t* text;
  std::vector<Text> items;
};

TEST(SplitCodeText, ItemsLettersAndCommas) {
  // A comma ends the pending number, or stores "0" if none is pending: "d,d" gives d, 0, d, while
  // "2400," gives one item. Letters are items of their own; D and T keep their case where A, B, C
  // and G are lowered.
  const std::vector<SplitCase> cases = {
      {u"0,2400d", {u"0", u"2400", u"d"}},
      {u",2400", {u"0", u"2400"}},
      {u"2400,", {u"2400"}},
      {u"100, 200 ,300D", {u"100", u"200", u"300", u"D"}},
      {u"12ABC", {u"12", u"a", u"b", u"c"}},
      {u"d,d", {u"d", u"0", u"d"}},
      {u"0,2400T", {u"0", u"2400", u"T"}},
      {u"G", {u"g"}},
      {u"２４００,1", {u"２４００", u"1"}},
      {u"1\U0001F600a", {u"1\U0001F600", u"a"}},
      {u"ｱ1,2", {u"ｱ1", u"2"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(Items(CodeList(c.text)), c.items);
  }
}

TEST(SplitCodeText, StopsAtNineteenItems) {
  Text t;
  for (int i = 0; i < 17; ++i) t += u"1,";
  // The 17 ones are followed by "1" and "a" as items 18 and 19; 5 and 6 are dropped. Letters alone
  // stop at 18, as the next test text shows.
  t += u"1a,5,6";
  const CodeList c(t);
  ASSERT_EQ(c.count, 19);
  EXPECT_EQ(c.items[17], u"1");
  EXPECT_EQ(c.items[18], u"a");

  const CodeList letters(u"abcdefghijklmnopqrstuvwxy");
  ASSERT_EQ(letters.count, 18);
  EXPECT_EQ(letters.items[17], u"r");

  // A long run of digits stays one item and costs linear time.
  const CodeList digits(Text(200000, u'7') + u",5");
  ASSERT_EQ(digits.count, 2);
  EXPECT_EQ(digits.items[0].size(), 200000u);
}

// A blank text returns 0 without touching the list, so a caller must go by the count and not by
// the contents.
TEST(SplitCodeText, BlankTextLeavesTheListAlone) {
  CodeItems list;
  ASSERT_EQ(SplitCodeText(u"1,2", list), 2);
  EXPECT_EQ(SplitCodeText(u"", list), 0);
  EXPECT_EQ(SplitCodeText(u"  \t", list), 0);
  EXPECT_EQ(list[0], u"1");
  EXPECT_EQ(list[1], u"2");
  // A new text clears what the previous one left beyond its own items.
  ASSERT_EQ(SplitCodeText(u"5", list), 1);
  EXPECT_TRUE(list[1].empty());
}

TEST(CodeList, ReadsItemsByPosition) {
  // The comma after x stores a "0", so the items are 1.5, x, 0 and 2, and the 2 is at position 3.
  const CodeList c(u"1.5,x,2");
  EXPECT_DOUBLE_EQ(c.Real(0), 1.5);
  EXPECT_DOUBLE_EQ(c.Real(2), 0);  // the letter
  EXPECT_DOUBLE_EQ(c.Real(3), 2);
  EXPECT_DOUBLE_EQ(c.Real(4), 0);  // beyond the count
  EXPECT_DOUBLE_EQ(c.Real(-1), 0);
  const CodeList globe(u"0,g");
  EXPECT_TRUE(globe.LastIs(u"g"));
  EXPECT_FALSE(globe.WithoutLast().LastIs(u"g"));
  EXPECT_EQ(globe.WithoutLast().count, 1);
  // An empty list has no last item to compare or remove; both calls must cope with a count of 0.
  EXPECT_FALSE(CodeList().LastIs(u"g"));
  EXPECT_FALSE(CodeList().WithoutLast().LastIs(u"g"));
}

TEST(CodeList, TakesItemsAsTheyStand) {
  const CodeList c{u"1,5", u"", u"H"};  // not split, not lowered
  ASSERT_EQ(c.count, 3);
  EXPECT_EQ(c.items[0], u"1,5");
  EXPECT_TRUE(c.items[1].empty());
  EXPECT_TRUE(c.LastIs(u"H"));
  // Items past the list's room are dropped, not written beyond it.
  const TextView x = u"1";
  const CodeList full{x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x};
  // The count is capped along with the items, so a loop up to count stays inside the array.
  EXPECT_EQ(full.count, kCodeListSize);
}

}  // namespace
}  // namespace vilk::test

namespace vilk::test {
namespace {

TEST(FindCodeText, ReportsEveryLookupToTheObserver) {
  Drawing d;
  gen::TextAt(d.jg, {}, 8, 1, 1, u"5");
  std::vector<int32_t> seen;
  // Keeps the index into EntText, which is -1 when the lookup finds nothing.
  d.conv.OnCodeTextLookup = [&seen](int32_t, double, double, int32_t text) {
    seen.push_back(text);
  };
  d.conv.FindCodeText(0, 1, 1);
  d.conv.FindCodeText(0, 2, 1);
  EXPECT_EQ(seen, (std::vector<int32_t>{0, -1}));
}

}  // namespace
}  // namespace vilk::test
