// TextList: texts in one buffer read back as they went in, a text left
// unfinished never joins the next one, and its file encoding is the same as
// that of the same lines one string each.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "util/TextFile.h"
#include "util/TextList.h"

namespace vilk {
namespace {

std::vector<Text> Texts(const TextList& list) {
  std::vector<Text> out;
  for (const TextView s : list) out.emplace_back(s);
  return out;
}

TEST(TextList, TextsComeBackAsTheyWentIn) {
  // Empty texts, a surrogate pair and enough texts to move the buffer.
  std::vector<Text> lines = {u"", u"pl", u"", u"壁 \U0001F600", u"0 0 100 100"};
  for (int i = 0; i < 5000; ++i) lines.push_back(Text(static_cast<size_t>(i % 37), u'x'));
  TextList list;
  list.reserve(10, 10);  // room for fewer than it gets
  size_t chars = 0;
  for (const Text& s : lines) list.push_back(s), chars += s.size();
  ASSERT_EQ(list.size(), lines.size());
  EXPECT_EQ(list.CharCount(), chars);
  EXPECT_EQ(Texts(list), lines);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(list[i], lines[i]) << i;

  list.clear();
  EXPECT_TRUE(list.empty());
  list.push_back(u"hq");
  EXPECT_EQ(Texts(list), std::vector<Text>{u"hq"});
  list.Release();
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(list.begin(), list.end());
}

TEST(TextList, TextBuiltInPlace) {
  TextList list;
  list.push_back(u"lg0");
  // A build cut off before EndText leaves nothing behind.
  try {
    list.StartText() += u"ci 1 2";
    throw std::runtime_error("cut off");
  } catch (const std::runtime_error&) {
  }
  Text& s = list.StartText();
  s += u"pt ";
  s += u"5 5";
  list.EndText();
  EXPECT_EQ(Texts(list), (std::vector<Text>{u"lg0", u"pt 5 5"}));
}

TEST(TextList, EncodedAsTheSameLinesOneStringEach) {
  const std::vector<Text> lines = {u"hq", u"", u"ch 0 0 1 0 \"壁 \uD55C", u"x"};
  TextList list;
  for (const Text& s : lines) list.push_back(s);
  for (const bool utf8 : {false, true}) {
    EXPECT_EQ(EncodeTextList(list, utf8), EncodeTextFile(lines, utf8)) << utf8;
  }
  EXPECT_EQ(EncodeTextList(TextList(), false), "");
}

}  // namespace
}  // namespace vilk
