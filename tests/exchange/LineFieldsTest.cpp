/*
 * Pins how TLineFields cuts one line into fields: which characters separate, where literal text
 * begins and what is dropped. Split replaces the splitter's content, after which Count and the
 * index operator read the fields. Reading outside the valid range must give an empty field, so
 * callers can ask for optional fields without checking the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/LineFields.h"

namespace vilk {
namespace {

// Copies the fields into texts of their own, so the result outlives the local splitter.
std::vector<Text> Split(TextView line) {
  TLineFields f;
  f.Split(line);
  std::vector<Text> out;
  for (int32_t i = 0; i < f.Count(); ++i) out.emplace_back(f[i]);
  return out;
}

TEST(LineFields, SeparatorsQuotesAndEquals) {
  const struct {
    const char16_t* line;
    std::vector<Text> fields;
  } cases[] = {
      {u" 0 0 100 0", {u"0", u"0", u"100", u"0"}},
      {u"0 0 100 0 ", {u"0", u"0", u"100", u"0", u""}},
      {u"0  \t 0\t100   0", {u"0", u"0", u"100", u"0"}},
      {u"", {u""}},
      {u"   ", {u""}},
      {u"ch 10 20 1 0 \"two  words", {u"ch", u"10", u"20", u"1", u"0", u"two  words"}},
      // No closing quote: later quotes are text.
      {u"cs 0 0 1 0 \"A \"B\"", {u"cs", u"0", u"0", u"1", u"0", u"A \"B\""}},
      // A quote inside a field starts the literal part of that same field.
      {u"cn\"$ＭＳ ゴシック", {u"cn$ＭＳ ゴシック"}},
      {u"file=C:\\my dir\\a.jww", {u"file=C:\\my dir\\a.jww"}},
      {u"a b=c d \"e", {u"a", u"b=c d \"e"}},
      // Tabs inside the literal part are dropped, other control characters always.
      {u"cz 1 2 1 0 \"24\t00", {u"cz", u"1", u"2", u"1", u"0", u"2400"}},
      {u"1\x01 2\x1f", {u"1", u"2"}},
      {u"\u58c1 \U0001F600x", {u"\u58c1", u"\U0001F600x"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Split(c.line), c.fields) << ToUtf8(c.line);
  }
}

TEST(LineFields, AbsentFieldsAreEmpty) {
  TLineFields f;
  f.Split(u"ci 1 2");
  EXPECT_EQ(f.Count(), 3);
  EXPECT_TRUE(f[3].empty());
  EXPECT_TRUE(f[-1].empty());
  EXPECT_TRUE(f[1000].empty());
}

TEST(LineFields, LongLinesKeepTheirFirst400Fields) {
  // Each field holds its own number, so the checks show that the first fields are kept and not the
  // last.
  Text line;
  for (int i = 0; i < 450; ++i) {
    for (char ch : std::to_string(i)) line.push_back(static_cast<char16_t>(ch));
    line.push_back(u' ');
  }
  TLineFields f;
  f.Split(line);
  ASSERT_EQ(f.Count(), TLineFields::kMaxFields);
  EXPECT_EQ(f[0], u"0");
  EXPECT_EQ(f[399], u"399");

  // Exactly 400 fields stay whole.
  Text exact;
  // No blank after the last field, since that would open field 401 and test the cut instead of the
  // border.
  for (int i = 0; i < 400; ++i) {
    if (i > 0) exact.push_back(u' ');
    exact.push_back(u'7');
  }
  f.Split(exact);
  EXPECT_EQ(f.Count(), 400);
  EXPECT_EQ(f[399], u"7");
}

TEST(LineFields, ReusedSplitterForgetsThePreviousLine) {
  TLineFields f;
  f.Split(u"a b c d e f");
  f.Split(u"x");
  // A shorter line must hide the fields left over from the longer one.
  EXPECT_EQ(f.Count(), 1);
  EXPECT_EQ(f[0], u"x");
  EXPECT_TRUE(f[1].empty());
}

}  // namespace
}  // namespace vilk
