#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestSupport.h"
#include "util/MyFunc.h"

namespace vilk {
namespace {

Text Name(const std::filesystem::path& p) { return p.u16string(); }

TEST(Files, ExistsAndDelete) {
  test::TempDir dir;
  const auto file = dir.path() / "a.txt";
  test::WriteFileBytes(file, "x");

  EXPECT_TRUE(FileExistsText(Name(file)));
  EXPECT_FALSE(FileExistsText(Name(dir.path())));
  EXPECT_FALSE(FileExistsText(u""));
  EXPECT_FALSE(FileExistsText(Name(dir.path() / "missing")));

  EXPECT_FALSE(DeleteFileSafe(Name(dir.path())));  // folders are not deleted
  EXPECT_TRUE(std::filesystem::exists(dir.path()));
  EXPECT_TRUE(DeleteFileSafe(Name(file)));
  EXPECT_FALSE(FileExistsText(Name(file)));
  EXPECT_FALSE(DeleteFileSafe(Name(file)));
  EXPECT_FALSE(DeleteFileSafe(u""));
  EXPECT_FALSE(DeleteFileSafe(Name(dir.path() / "no" / "such")));
}

TEST(Files, NamesThatCannotBeUsed) {
  test::TempDir dir;
  const auto file = dir.path() / "a";
  test::WriteFileBytes(file, "x");
  // A NUL would cut the name down to an existing file.
  const Text withNul = Name(file) + Text(1, u'\0') + u"b";
  EXPECT_FALSE(FileExistsText(withNul));
  EXPECT_FALSE(DeleteFileSafe(withNul));
  EXPECT_TRUE(std::filesystem::exists(file));
  const Text lone = Name(dir.path()) + u"/" + Text(1, 0xD800);
  EXPECT_FALSE(FileExistsText(lone));
  EXPECT_FALSE(DeleteFileSafe(lone));
  EXPECT_FALSE(DeleteFileSafe(Name(dir.path()) + u"/" + Text(5000, u'n')));
}

// EscapePressed reads the platform's key state (none on POSIX, and no key
// is held down during a test run) unless a test puts its own in.
TEST(Keyboard, EscapeReadsTheKeyStateInForce) {
  EXPECT_FALSE(EscapePressed());
  SetEscapeKeyState([] { return true; });
  EXPECT_TRUE(EscapePressed());
  SetEscapeKeyState(nullptr);
  EXPECT_FALSE(EscapePressed());
}

}  // namespace
}  // namespace vilk
