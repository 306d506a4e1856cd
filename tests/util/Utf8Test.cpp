/*
 * Checks conversion between UTF-16 and UTF-8 in both directions, with U+FFFD standing in for
 * whatever cannot be converted.
 */
#include <gtest/gtest.h>

#include "util/Text.h"

namespace vilk {
namespace {

TEST(Utf8, RoundTripsEveryPlane) {
  const Text t = u"a\u00E9\u58C1\uFF71\U0001F600";
  EXPECT_EQ(ToUtf8(t), "a\xC3\xA9\xE5\xA3\x81\xEF\xBD\xB1\xF0\x9F\x98\x80");
  EXPECT_EQ(FromUtf8(ToUtf8(t)), t);
}

TEST(Utf8, MalformedBecomesReplacement) {
  struct Case {
    std::string bytes;
    Text expected;
  };
  // A valid beginning that is cut off gives one replacement for all its bytes, as with E5 A3.
  // Bytes that can never form a character give one each, so ED A0 80 gives three.
  const Case cases[] = {
      {"\x80", u"\uFFFD"},                         // stray continuation
      {"\xC0\xAF", u"\uFFFD\uFFFD"},               // overlong
      {"\xE5\xA3", u"\uFFFD"},                     // cut off at the end
      {"\xE5\xA3x", u"\uFFFDx"},                   // cut off before ASCII
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},     // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8(c.bytes), c.expected);
  }
}

TEST(Utf8, LoneSurrogateWritesReplacement) {
  EXPECT_EQ(ToUtf8(Text{u'a', 0xD800}), "a\xEF\xBF\xBD");
  // The literal is split so that b is not read as another hex digit.
  EXPECT_EQ(ToUtf8(Text{0xDC00, u'b'}), "\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace vilk
