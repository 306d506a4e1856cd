// SaveTempFile: "hq" for no output, the two encodings, and failures that
// leave nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "WriterTestSupport.h"
#include "support/TestSupport.h"

namespace vilk {
namespace {

namespace fs = std::filesystem;

TEST(WriterSave, EmptyOutputIsHq) {
  test::TempDir dir;
  const fs::path fn = dir.path() / "JWC_TEMP.TXT";
  ExchangeWriter jg;
  EXPECT_TRUE(jg.SaveTempFile(fn));
  EXPECT_EQ(test::ReadFileBytes(fn), "hq\r\n");
  jg.MojiCode = true;
  EXPECT_TRUE(jg.SaveTempFile(fn));
  EXPECT_EQ(test::ReadFileBytes(fn), "\xEF\xBB\xBFhq\r\n");
}

TEST(WriterSave, Cp932WithQuestionMarksOrUtf8WithMark) {
  test::TempDir dir;
  const fs::path fn = dir.path() / "JWC_TEMP.TXT";
  ExchangeWriter jg;
  jg.SendMem(u"壁 \uD55C");  // a Hangul syllable has no place in CP932
  jg.SendMem(u"x");
  EXPECT_TRUE(jg.SaveTempFile(fn));
  EXPECT_EQ(test::ReadFileBytes(fn), "\x95\xC7 ?\r\nx\r\n");

  jg.MojiCode = true;
  EXPECT_TRUE(jg.SaveTempFile(fn));
  EXPECT_EQ(test::ReadFileBytes(fn), "\xEF\xBB\xBF" "壁 \xED\x95\x9C\r\nx\r\n");
}

TEST(WriterSave, FailureLeavesNothingBehind) {
  test::TempDir dir;
  ExchangeWriter jg;
  jg.SendMem(u"0 0 1 0");
  EXPECT_FALSE(jg.SaveTempFile(fs::path()));
  // The target's folder does not exist.
  EXPECT_FALSE(jg.SaveTempFile(dir.path() / "missing" / "JWC_TEMP.TXT"));
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // The target is a folder: it stays, and no temporary file is left.
  const fs::path folder = dir.path() / "JWC_TEMP.TXT";
  fs::create_directory(folder);
  EXPECT_FALSE(jg.SaveTempFile(folder));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vilk
