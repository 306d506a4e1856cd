#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Platform.h"
#include "support/TestSupport.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vilk::platform {
namespace {

namespace fs = std::filesystem;

size_t EntryCount(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicWrite, CreatesAndReplaces) {
  test::TempDir dir;
  const auto target = dir.path() / "model.dae";
  std::string error = "untouched";
  ASSERT_TRUE(WriteFileAtomic(target, "first", &error));
  EXPECT_EQ(test::ReadFileBytes(target), "first");
  EXPECT_EQ(error, "untouched");

  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomic(target, std::string(100000, 'x'), &error));
  EXPECT_EQ(test::ReadFileBytes(target), std::string(100000, 'x'));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  ASSERT_TRUE(WriteFileAtomic(target, ""));
  EXPECT_EQ(fs::file_size(target), 0u);
  EXPECT_EQ(EntryCount(dir.path()), 1u);  // no temporary file left behind

  const auto longName = dir.path() / (std::string(250, 'n') + ".dae");  // no room for a suffix
  ASSERT_TRUE(WriteFileAtomic(longName, "long", &error)) << error;
  EXPECT_EQ(test::ReadFileBytes(longName), "long");

  const auto japanese = dir.path() / u8"壁.dae";
  ASSERT_TRUE(WriteFileAtomic(japanese, "w"));
  EXPECT_EQ(test::ReadFileBytes(japanese), "w");
}

TEST(AtomicWrite, FailuresLeaveOldFileAndNoTemp) {
  test::TempDir dir;
  const auto folderTarget = dir.path() / "sub";
  fs::create_directory(folderTarget);
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(folderTarget, "data", &error));
  EXPECT_NE(error.find("sub"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(folderTarget));

  error.clear();
  EXPECT_FALSE(WriteFileAtomic(dir.path() / "missing" / "a.dae", "data", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteFileAtomic(fs::path(), "data"));
  EXPECT_FALSE(WriteFileAtomic(dir.path() / "", "data"));
  EXPECT_EQ(EntryCount(dir.path()), 1u);

  // A non-empty folder in the way fails at the rename, after the write.
  test::WriteFileBytes(folderTarget / "keep", "k");
  error.clear();
  EXPECT_FALSE(WriteFileAtomic(folderTarget, "data", &error));
  EXPECT_EQ(test::ReadFileBytes(folderTarget / "keep"), "k");
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

TEST(AtomicWrite, ReplaceFileReportsFailure) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(ReplaceFile(dir.path() / "nope", dir.path() / "to", &error));
  EXPECT_NE(error.find("nope"), std::string::npos) << error;
}

#ifndef _WIN32
TEST(AtomicWrite, UnwritableFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  test::TempDir dir;
  const auto target = dir.path() / "a.dae";
  test::WriteFileBytes(target, "old");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(target, "new", &error));
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(test::ReadFileBytes(target), "old");
  EXPECT_FALSE(error.empty());
}

// A full disk is simulated by a file-size limit in a child process: the
// writes fail part-way, as they would on a full volume.
TEST(AtomicWrite, FailedWriteKeepsOldFile) {
  test::TempDir dir;
  const auto target = dir.path() / "a.dae";
  test::WriteFileBytes(target, "old");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    lim.rlim_cur = lim.rlim_max = 4096;
    setrlimit(RLIMIT_FSIZE, &lim);
    std::string error;
    const bool ok = WriteFileAtomic(target, std::string(1 << 20, 'x'), &error);
    _exit(ok ? 1 : (error.empty() ? 2 : 0));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(test::ReadFileBytes(target), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}
#endif

}  // namespace
}  // namespace vilk::platform
