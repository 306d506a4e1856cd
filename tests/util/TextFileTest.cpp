/*
 * Checks how bytes become lines and lines become bytes. The first tests decode strings in memory,
 * the next ones write files into a temporary folder and load them, and the last encodes lines and
 * decodes the result again. Expected texts are written as UTF-16 escapes and inputs as raw bytes,
 * so the encoding of this source does not affect them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/TestSupport.h"
#include "util/TextFile.h"

namespace vilk {
namespace {

using Lines = std::vector<Text>;

// CR, LF and CR LF each end one line, and a break at the very end opens no further line: "a\r\n"
// is one line. "a\n\r" is two breaks, not one pair, so an empty second line follows.
TEST(TextFile, LineBreaks) {
  struct Case {
    std::string bytes;
    Lines expected;
  };
  const Case cases[] = {
      {"", {}},
      {"\r\n", {u""}},
      {"a", {u"a"}},
      {"a\r\n", {u"a"}},
      {"a\r\nb", {u"a", u"b"}},
      {"a\rb\nc\r\n", {u"a", u"b", u"c"}},
      {"a\n\r", {u"a", u""}},
      {"a\r\n\r\nb\n\n", {u"a", u"", u"b", u""}},
      {"\n\n", {u"", u""}},
  };
  for (const auto& c : cases) {
    const auto content = DecodeTextFile(c.bytes);
    EXPECT_EQ(content.lines, c.expected) << c.bytes;
    EXPECT_FALSE(content.utf8Bom);
  }
}

TEST(TextFile, EncodingFromMark) {
  struct Case {
    std::string bytes;
    Lines expected;
    bool utf8Bom;
  };
  // The UTF-16 inputs contain zero bytes, so each string is built with its length; without it the
  // text would stop at the first zero. utf8Bom stays false for them although they carry a mark.
  const Case cases[] = {
      {"\xEF\xBB\xBF\xE5\xA3\x81\r\nx", {u"\u58C1", u"x"}, true},
      {"\xEF\xBB\xBF", {}, true},
      {std::string("\xFF\xFE\x01\x58\x0D\x00\x0A\x00x\x00", 10), {u"\u5801", u"x"}, false},
      {std::string("\xFE\xFF\x58\x01\x00\x0A\x00x", 8), {u"\u5801", u"x"}, false},
      {std::string("\xFF\xFEx\x00y", 5), {u"x\uFFFD"}, false},  // odd byte count
      {"\x95\xC7\r\n\xB1", {u"\u58C1", u"\uFF71"}, false},          // CP932
      {"\xEF\xBB", {u"\uFFFD\uFF7B"}, false},  // not a whole mark: CP932 bytes
  };
  for (const auto& c : cases) {
    const auto content = DecodeTextFile(c.bytes);
    EXPECT_EQ(content.lines, c.expected);
    EXPECT_EQ(content.utf8Bom, c.utf8Bom);
  }
}

TEST(TextFile, LoadFromDisk) {
  test::TempDir dir;
  const auto file = dir.path() / "JWC_TEMP.TXT";
  test::WriteFileBytes(file, "hq\r\n\x95\xC7\r\n");
  const auto content = LoadTextFile(file);
  ASSERT_TRUE(content.has_value());
  EXPECT_EQ(content->lines, (Lines{u"hq", u"\u58C1"}));

  EXPECT_FALSE(LoadTextFile(dir.path() / "missing").has_value());
  EXPECT_FALSE(LoadTextFile(dir.path()).has_value());

  // 538,890 bytes in all; the line count and the last line together show that nothing was cut off.
  std::string big;
  for (int i = 0; i < 50000; ++i) big += "line " + std::to_string(i) + "\n";
  test::WriteFileBytes(file, big);
  const auto many = LoadTextFile(file);
  ASSERT_TRUE(many.has_value());
  ASSERT_EQ(many->lines.size(), 50000u);
  EXPECT_EQ(many->lines.back(), u"line 49999");
}

// Only regular files are read, each failure with its reason; a FIFO and
// a device are refused at once instead of blocking or never ending.
TEST(TextFile, LoadFileBytesSaysWhyNot) {
  using platform::FileProblem;
  test::TempDir dir;
  const auto file = dir.path() / "a.txt";
  test::WriteFileBytes(file, "0123456789");
  platform::FileFailure failure;
  // The limit is inclusive: ten bytes pass a limit of 10, and the same file fails at 9 below.
  EXPECT_EQ(LoadFileBytes(file, &failure, 10), "0123456789");
  EXPECT_FALSE(failure.failed());

  struct Case {
    std::filesystem::path path;
    uint64_t limit;
    FileProblem problem;
  };
  std::vector<Case> cases = {
      {file, 9, FileProblem::kTooLarge},
      {dir.path() / "missing", kNoByteLimit, FileProblem::kNotFound},
      {file / "below", kNoByteLimit, FileProblem::kNotFound},
      {dir.path(), kNoByteLimit, FileProblem::kIsFolder},
      {dir.path() / (std::string(256, 'n') + ".txt"), kNoByteLimit, FileProblem::kNameTooLong},
  };
#ifndef _WIN32
  // Asserted, because without the FIFO its case would meet a missing path instead.
  ASSERT_EQ(std::system(("mkfifo '" + (dir.path() / "fifo").string() + "'").c_str()), 0);
  cases.push_back({dir.path() / "fifo", kNoByteLimit, FileProblem::kNotRegular});
  cases.push_back({"/dev/zero", kNoByteLimit, FileProblem::kNotRegular});
#endif
  for (const Case& c : cases) {
    // Cleared so that one case's failure cannot satisfy the next.
    failure = {};
    EXPECT_FALSE(LoadFileBytes(c.path, &failure, c.limit).has_value()) << c.path;
    EXPECT_EQ(failure.problem, c.problem) << c.path;
    EXPECT_EQ(failure.step, platform::FileStep::kRead);
    EXPECT_EQ(failure.path, c.path);
  }
}

TEST(TextFile, EncodeAndReadBack) {
  const Lines lines = {u"hq", u"\u58C1\uFF71", u"", u"\U0001F600"};
  const std::string utf8 = EncodeTextFile(lines, true);
  // Ten bytes: three of mark, "hq", CR LF and the three of U+58C1.
  EXPECT_EQ(utf8.substr(0, 10), "\xEF\xBB\xBFhq\r\n\xE5\xA3\x81");
  const auto back = DecodeTextFile(utf8);
  EXPECT_TRUE(back.utf8Bom);
  EXPECT_EQ(back.lines, lines);

  // CP932 cannot hold the emoji: one '?' for the whole character
  EXPECT_EQ(EncodeTextFile(lines, false), "hq\r\n\x95\xC7\xB1\r\n\r\n?\r\n");
  // Every line gets a break, the last included, so no lines means no bytes.
  EXPECT_EQ(EncodeTextFile({}, false), "");
}

}  // namespace
}  // namespace vilk
