#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace vilk::platform {
namespace {

TEST(Ansi, DecodesCp932) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      {"", u""},
      {"abc\\~", u"abc\\~"},
      {"\x95\xC7", u"\u58C1"},                          // wall
      {"\xB1\xB2\xDF", u"\uFF71\uFF72\uFF9F"},          // half-width katakana
      {"\x82\xA0x\x81\x40", u"\u3042x\u3000"},          // hiragana, ideographic space
      {"\x87\x40", u"\u2460"},                          // NEC extension
      // single bytes Windows maps, glibc does not
      {"\x80x", u"\u0080x"},
      {"\x95\xC7\xA0\xFD\xFE\xFF", u"\u58C1\uF8F0\uF8F1\uF8F2\uF8F3"},
      // broken input: one U+FFFD per bad byte, decoding goes on
      {"\x82", u"\uFFFD"},
      {"a\x82", u"a\uFFFD"},
      {"\x82\x0Ax", u"\uFFFD\nx"},
      {"\x81\x7F\x95\xC7", u"\uFFFD\x7F\u58C1"},
      {"\x85\x40\xFD", u"\uFFFD@\uF8F1"},            // an empty row, then a single byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeAnsi(c.bytes), c.expected) << c.bytes;
  }
}

TEST(Ansi, EncodesWithQuestionMarkFallback) {
  struct Case {
    std::u16string text;
    std::string expected;
  };
  const Case cases[] = {
      {u"", ""},
      {u"ab", "ab"},
      {u"\u58C1\uFF71", "\x95\xC7\xB1"},
      {u"\U0001F600x", "?x"},                     // one character, one '?'
      {u"\u00E9", "?"},
      {u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3", "\x80\xA0\xFD\xFE\xFF"},
      {std::u16string{u'a', 0xD800}, "a?"},       // lone high at the end
      {std::u16string{0xD800, u'b'}, "?b"},
      {std::u16string{0xDC00, 0xDC00}, "??"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeAnsi(c.text), c.expected);
  }
}

// Characters CP932 has no code for become "?", never a look-alike (which
// would read back as another character); their CP932 counterparts keep
// their codes. Windows writes the same without its best-fit mapping.
TEST(Ansi, NoLookAlikesForWhatCp932CannotHold) {
  struct Case {
    std::u16string text;
    std::string expected;
  };
  const Case cases[] = {
      {u"\u00A2", "?"},  {u"\u00A3", "?"},  {u"\u00A5", "?"},  // ¢ £ ¥
      {u"\u00AC", "?"},  {u"\u2014", "?"},  {u"\u2016", "?"},  // ¬ — ‖
      {u"\u203E", "?"},  {u"\u2212", "?"},  {u"\u301C", "?"},  // ‾ − 〜
      {u"\uFFE0", "\x81\x91"}, {u"\uFFE1", "\x81\x92"}, {u"\uFFE2", "\x81\xCA"},
      {u"\u2015", "\x81\x5C"}, {u"\u2225", "\x81\x61"}, {u"\uFF5E", "\x81\x60"},
      {u"\uFF0D", "\x81\x7C"}, {u"\uFF3C", "\x81\x5F"}, {u"\\~", "\\~"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeAnsi(c.text), c.expected) << static_cast<int>(c.text[0]);
  }
}

TEST(Ansi, RoundTripsLongMixedText) {
  std::u16string text;
  for (int i = 0; i < 2000; ++i) text += u"壁ｱa\uF8F0";
  EXPECT_EQ(DecodeAnsi(EncodeAnsi(text)), text);
}

TEST(Platform, ExecutablePathIsThisTest) {
  const auto p = ExecutablePath();
  EXPECT_TRUE(p.is_absolute());
  EXPECT_EQ(p.filename(), "platform_tests");
}

}  // namespace
}  // namespace vilk::platform
