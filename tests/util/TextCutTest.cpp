/*
 * Pins how the text helpers cut, search, strip and classify UTF-16 text. Positions and lengths
 * count code units from 0, and a position outside the text gives an empty text, -1 or a clamped
 * range rather than an error. The later tests cover half-width characters and the pairing of
 * surrogates.
 */
#include <gtest/gtest.h>

#include "util/MyFunc.h"

namespace vilk {
namespace {

TEST(TextCut, FindFromMid) {
  EXPECT_EQ(FindText(u"ln", u"hp3ln"), 3);
  EXPECT_EQ(FindText(u"x", u"hp3ln"), -1);
  // An empty search text is not found, unlike std::u16string::find, which would give 0.
  EXPECT_EQ(FindText(u"", u"abc"), -1);
  EXPECT_EQ(FindText(u"a", u""), -1);
  EXPECT_EQ(FindText(u"abcd", u"abc"), -1);

  EXPECT_EQ(TextFrom(u"abc", 1), u"bc");
  EXPECT_EQ(TextFrom(u"abc", 3), u"");
  EXPECT_EQ(TextFrom(u"abc", 5), u"");
  EXPECT_EQ(TextFrom(u"abc", -2), u"abc");

  EXPECT_EQ(TextMid(u"abcdef", 2, 3), u"cde");
  EXPECT_EQ(TextMid(u"abcdef", 4, 10), u"ef");
  // A negative start moves to 0 without shortening the count, so two units come back, not one.
  EXPECT_EQ(TextMid(u"abcdef", -1, 2), u"ab");
  EXPECT_EQ(TextMid(u"abcdef", 2, -1), u"");
  EXPECT_EQ(TextMid(u"abcdef", 6, 1), u"");
  // Start plus count would overflow int32_t here.
  EXPECT_EQ(TextMid(u"abcdef", 1, INT32_MAX), u"bcdef");

  EXPECT_EQ(TextLength(u""), 0);
  EXPECT_EQ(TextLength(u"a\U0001F600"), 3);
  EXPECT_EQ(CharAt(u"abc", 1), u"b");
  EXPECT_EQ(CharAt(u"abc", 3), u"");
}

TEST(TextCut, CasingAndSpaces) {
  // Full-width letters are lowered like ASCII ones, but the accented letter stays as it is.
  EXPECT_EQ(LowerText(u"AbC\uFF21\uFF3A\u00C4"), u"abc\uFF41\uFF5A\u00C4");
  EXPECT_EQ(StripSpaces(u"a\t \u3000b\r\n"), u"ab");
  EXPECT_EQ(StripSpaces(u"\u00A0x"), u"\u00A0x");
  // IsBlank says whether StripSpaces leaves nothing.
  for (const TextView s : {u"", u" \t\u3000\r\n", u"a", u" \u00A0", u"\u3000x"}) {
    EXPECT_EQ(IsBlank(s), StripSpaces(s).empty()) << ToUtf8(s);
  }
  EXPECT_EQ(Trim(u" \t a b \r\n"), u"a b");
  EXPECT_EQ(Trim(u"   "), u"");
}

TEST(CharClass, HalfWidth) {
  for (const char16_t* t : {u" ", u"~", u"\uFF61", u"\uFF9F", u"ab", u"A"}) {
    EXPECT_TRUE(IsHalfWidthChar(t)) << ToUtf8(t);
  }
  for (const char16_t* t : {u"\t", u"\u007F", u"\u3042", u"\uFF21", u"", u"~a"}) {
    EXPECT_FALSE(IsHalfWidthChar(t)) << ToUtf8(t);
  }
}

TEST(CharClass, Surrogates) {
  const Text s = u"a\U0001F600";
  EXPECT_EQ(SurrogateKind(s, 0), 0);
  EXPECT_EQ(SurrogateKind(s, 1), 1);
  EXPECT_EQ(SurrogateKind(s, 2), 2);
  EXPECT_EQ(SurrogateKind(s, 3), -1);
  EXPECT_EQ(SurrogateKind(s, -1), -1);
  // high, high, low: the first high is alone, the next two form the pair
  const Text odd = {0xD800, 0xD801, 0xDC00, 0xDC01};
  EXPECT_EQ(SurrogateKind(odd, 0), 0);
  EXPECT_EQ(SurrogateKind(odd, 1), 1);
  EXPECT_EQ(SurrogateKind(odd, 2), 2);
  EXPECT_EQ(SurrogateKind(odd, 3), 0);  // low half after a pair

  // runs after ordinary text: pairing restarts at the first surrogate
  const Text mixed = {u'x', 0xDC00, 0xD800, 0xDC00, u'y', 0xD800, 0xD800, 0xDC00};
  // The low half at 1 has no high half before it and the high half at 5 is followed by another, so
  // both give 0. The pairs are 2-3 and 6-7.
  const int32_t kinds[] = {0, 0, 1, 2, 0, 0, 1, 2};
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(SurrogateKind(mixed, k), kinds[k]) << k;

  // Only the unit's own range counts here, so a half without a partner still gives 1 or 2.
  EXPECT_EQ(SurrogateKindOfFirst(Text(1, 0xDBFF)), 1);
  EXPECT_EQ(SurrogateKindOfFirst(Text(1, 0xDC00)), 2);
  EXPECT_EQ(SurrogateKindOfFirst(u"a"), 0);
}

}  // namespace
}  // namespace vilk
