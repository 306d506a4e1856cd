#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"

#ifndef _WIN32
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
  FileFailure failure;
  ASSERT_TRUE(WriteFileAtomic(target, "first", &failure));
  EXPECT_EQ(test::ReadFileBytes(target), "first");
  EXPECT_FALSE(failure.failed());

  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomic(target, std::string(100000, 'x'), &failure));
  EXPECT_EQ(test::ReadFileBytes(target), std::string(100000, 'x'));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  ASSERT_TRUE(WriteFileAtomic(target, ""));
  EXPECT_EQ(fs::file_size(target), 0u);
  EXPECT_EQ(EntryCount(dir.path()), 1u);  // no temporary file left behind

  const auto longName = dir.path() / (std::string(250, 'n') + ".dae");  // no room for a suffix
  ASSERT_TRUE(WriteFileAtomic(longName, "long", &failure)) << failure.system;
  EXPECT_EQ(test::ReadFileBytes(longName), "long");

  const auto japanese = dir.path() / u8"壁.dae";
  ASSERT_TRUE(WriteFileAtomic(japanese, "w"));
  EXPECT_EQ(test::ReadFileBytes(japanese), "w");
}

TEST(AtomicWrite, FailuresLeaveOldFileAndNoTemp) {
  test::TempDir dir;
  const auto folderTarget = dir.path() / "sub";
  fs::create_directory(folderTarget);
  FileFailure failure;
  EXPECT_FALSE(WriteFileAtomic(folderTarget, "data", &failure));
  EXPECT_EQ(failure.problem, FileProblem::kIsFolder);
  EXPECT_EQ(failure.path, folderTarget);
  EXPECT_TRUE(fs::is_directory(folderTarget));

  EXPECT_FALSE(WriteFileAtomic(dir.path() / "missing" / "a.dae", "data", &failure));
  EXPECT_EQ(failure.problem, FileProblem::kNotFound);
  EXPECT_EQ(failure.step, FileStep::kCreate);
  // A name longer than any the system takes says so, not "permission".
  EXPECT_FALSE(WriteFileAtomic(dir.path() / (std::string(256, 'n') + ".dae"), "data", &failure));
  EXPECT_EQ(failure.problem, FileProblem::kNameTooLong);
  EXPECT_FALSE(WriteFileAtomic(fs::path(), "data"));
  EXPECT_FALSE(WriteFileAtomic(dir.path() / "", "data"));
  EXPECT_EQ(EntryCount(dir.path()), 1u);

  // A non-empty folder in the way is refused too, and kept.
  test::WriteFileBytes(folderTarget / "keep", "k");
  EXPECT_FALSE(WriteFileAtomic(folderTarget, "data", &failure));
  EXPECT_EQ(failure.problem, FileProblem::kIsFolder);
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
  FileFailure failure;
  EXPECT_FALSE(WriteFileAtomic(target, "new", &failure));
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(test::ReadFileBytes(target), "old");
  EXPECT_EQ(failure.problem, FileProblem::kNoPermission);
}

// A save removes the temporary files of its own target that a process no
// longer running left; those of live processes, of other targets, and an
// old file set aside stay.
TEST(AtomicWrite, RemovesTemporariesOfDeadProcesses) {
  test::TempDir dir;
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  const std::string gone = std::to_string(dead), alive = std::to_string(getppid());
  const std::vector<std::string> stale = {".a.dae.tmp-" + gone + "-0123abcd"};
  const std::vector<std::string> kept = {
      ".a.dae.tmp-" + alive + "-0123abcd", ".b.dae.tmp-" + gone + "-0123abcd",
      ".a.dae.old-" + gone + "-0123abcd", ".a.dae.tmp-0123456789ab", "a.dae"};
  for (const auto& name : stale) test::WriteFileBytes(dir.path() / name, "left");
  for (const auto& name : kept) test::WriteFileBytes(dir.path() / name, "kept");
  ASSERT_TRUE(WriteFileAtomic(dir.path() / "a.dae", "new"));
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  EXPECT_EQ(EntryCount(dir.path()), kept.size());
}

// Runs `body` in a child process and returns its exit status (-1 when it
// did not exit normally). The child's limits and mounts stay its own.
template <class Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Streams `size` bytes in pieces of `piece` bytes; 0 when the save failed
// with a message, 1 when it succeeded, 2 when it failed silently.
int StreamAndCommit(const fs::path& target, size_t size, size_t piece) {
  AtomicFile file(target);
  const std::string chunk(piece, 'x');
  for (size_t done = 0; done < size && file.ok(); done += piece) {
    file.Write(std::string_view(chunk).substr(0, std::min(piece, size - done)));
  }
  if (file.Commit()) return 1;
  return file.failure().failed() ? 0 : 2;
}

// A full disk at a chosen byte: a file-size limit makes the writes fail
// exactly there, before, at and after the buffer's edge, for one whole
// write and for a stream of small pieces.
TEST(AtomicWrite, FailureAtAnyByteKeepsOldFile) {
  const size_t buf = AtomicFile::kBufferSize;
  struct Case {
    rlim_t limit;
    size_t size, piece;
  };
  const Case cases[] = {
      {0, 10, 10},           {1, 10, 3},          {4096, 1 << 20, 1 << 20},
      {buf - 1, buf, 1000},  {buf, buf + 1, 7},   {buf + 1, 3 * buf, buf / 3},
      {2 * buf, 3 * buf, 3 * buf},
      // Deep in a long stream, with every buffer queued behind the failed
      // write; and at the last byte of one large piece.
      {9 * buf + 5, 40 * buf, 4096}, {7 * buf, 7 * buf + 1, 7 * buf + 1},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const auto target = dir.path() / "a.dae";
    test::WriteFileBytes(target, "old");
    const int status = InChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      rlimit lim{};
      lim.rlim_cur = lim.rlim_max = c.limit;
      setrlimit(RLIMIT_FSIZE, &lim);
      return StreamAndCommit(target, c.size, c.piece);
    });
    EXPECT_EQ(status, 0) << "limit " << c.limit << ", size " << c.size;
    EXPECT_EQ(test::ReadFileBytes(target), "old");
    EXPECT_EQ(EntryCount(dir.path()), 1u);
  }
}

// A real full volume: a small tmpfs in a private mount namespace.
TEST(AtomicWrite, FullVolumeKeepsOldFile) {
  test::TempDir dir;
  const int status = InChild([&] {
    if (unshare(CLONE_NEWNS) != 0) return 77;
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    if (mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=256k") != 0) return 77;
    const auto target = dir.path() / "a.dae";
    test::WriteFileBytes(target, std::string(1000, 'o'));
    const int saved = StreamAndCommit(target, 3 * AtomicFile::kBufferSize, 4096);
    const bool kept = test::ReadFileBytes(target) == std::string(1000, 'o');
    const bool alone = EntryCount(dir.path()) == 1;
    return saved == 0 && kept && alone ? 0 : 10 + saved + (kept ? 0 : 4) + (alone ? 0 : 8);
  });
  if (status == 77) GTEST_SKIP() << "no private mounts here (needs root)";
  EXPECT_EQ(status, 0);
}

TEST(AtomicWrite, StreamedPiecesAndDiscard) {
  test::TempDir dir;
  const auto target = dir.path() / "a.dae";
  std::string expected;
  {
    AtomicFile file(target);
    ASSERT_TRUE(file.ok()) << file.failure().system;
    // Small pieces, one exactly the buffer's size, one larger: the bytes
    // arrive in order whichever path they take.
    for (const size_t n : {size_t{1}, size_t{100}, AtomicFile::kBufferSize, size_t{5},
                           AtomicFile::kBufferSize + 3, size_t{0}, size_t{77}}) {
      const std::string piece(n, static_cast<char>('a' + expected.size() % 26));
      expected += piece;
      ASSERT_TRUE(file.Write(piece));
    }
    EXPECT_EQ(file.size(), expected.size());
    ASSERT_TRUE(file.Commit()) << file.failure().system;
  }
  EXPECT_EQ(test::ReadFileBytes(target), expected);
  {
    AtomicFile file(target);
    file.Write("never");
    file.Discard();
    EXPECT_FALSE(file.Write("more"));
    EXPECT_FALSE(file.Commit());
  }
  {
    AtomicFile file(target);
    file.Write("left without a commit");
  }
  EXPECT_EQ(test::ReadFileBytes(target), expected);
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// Bytes that pass through many buffers and the early write-back arrive
// whole and in order, whatever the pieces' sizes; a file dropped with
// buffers still queued leaves nothing.
TEST(AtomicWrite, LongStreamsArriveInOrder) {
  test::TempDir dir;
  const auto target = dir.path() / "a.dae";
  // Each byte tells its place, so a buffer lost, repeated or swapped shows.
  const auto byteAt = [](uint64_t i) { return static_cast<char>((i * 2654435761u) >> 11); };
  const size_t buf = AtomicFile::kBufferSize;
  const size_t total = 40 * buf + 12345;  // past the write-back step
  std::string expected(total, '\0');
  for (size_t i = 0; i < total; ++i) expected[i] = byteAt(i);
  const size_t pieces[] = {1, 4095, buf, 3 * buf + 1, 100000, buf - 1, 0, 7 * buf};
  {
    AtomicFile file(target);
    size_t done = 0;
    for (size_t k = 0; done < total; ++k) {
      const size_t n = std::min(pieces[k % std::size(pieces)], total - done);
      ASSERT_TRUE(file.Write(std::string_view(expected).substr(done, n)));
      done += n;
    }
    EXPECT_EQ(file.size(), total);
    ASSERT_TRUE(file.Commit()) << file.failure().system;
  }
  EXPECT_TRUE(test::ReadFileBytes(target) == expected);
  for (const bool discard : {false, true}) {
    AtomicFile file(target);
    for (int k = 0; k < 20; ++k)
      ASSERT_TRUE(file.Write(std::string_view(expected).substr(0, buf / 2 + 3)));
    if (discard) {
      file.Discard();
      EXPECT_FALSE(file.Commit());
    }  // else the destructor drops it
  }
  EXPECT_TRUE(test::ReadFileBytes(target) == expected);
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// A large file replaced is let go of after the save, off its way: the new
// bytes are in place at once and no descriptor of the old file stays.
TEST(AtomicWrite, ReplacedLargeFileIsLetGo) {
  test::TempDir dir;
  const auto target = dir.path() / "a.dae";
  const auto openFiles = [] { return EntryCount("/proc/self/fd"); };
  const size_t before = openFiles();
  const std::string large(24 * AtomicFile::kBufferSize, 'o');
  for (const char fill : {'a', 'b'}) {
    ASSERT_TRUE(WriteFileAtomic(target, large));
    ASSERT_TRUE(WriteFileAtomic(target, std::string(3, fill)));
    EXPECT_EQ(test::ReadFileBytes(target), std::string(3, fill));
  }
  for (int wait = 0; wait < 500 && openFiles() != before; ++wait) usleep(10000);
  EXPECT_EQ(openFiles(), before);
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// Two files of many buffers each commit as one: both complete, or, when
// the second cannot be put in place, the first target gets its old bytes
// back and nothing is left beside them.
TEST(AtomicWrite, LongFilesCommitTogetherOrNotAtAll) {
  test::TempDir dir;
  const auto first = dir.path() / "a.obj", sub = dir.path() / "sub", second = sub / "a.mtl";
  fs::create_directory(sub);
  const std::string done(5 * AtomicFile::kBufferSize + 7, 'd');
  {
    AtomicFile one(first), two(second);
    ASSERT_TRUE(one.Write(done) && two.Write(done));
    ASSERT_TRUE(CommitTogether(one, two)) << two.failure().system;
  }
  EXPECT_TRUE(test::ReadFileBytes(first) == done && test::ReadFileBytes(second) == done);
  {
    AtomicFile one(first), two(second);
    ASSERT_TRUE(one.Write(std::string(3 * AtomicFile::kBufferSize, 'x')));
    ASSERT_TRUE(two.Write(std::string(3 * AtomicFile::kBufferSize, 'y')));
    fs::remove_all(sub);
    EXPECT_FALSE(CommitTogether(one, two));
    EXPECT_EQ(two.failure().step, FileStep::kReplace);
  }
  EXPECT_TRUE(test::ReadFileBytes(first) == done);
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// The folder vanishes while the file is written: the rename fails, the
// message says so, and nothing is left.
TEST(AtomicWrite, FolderRemovedDuringWrite) {
  test::TempDir dir;
  const auto sub = dir.path() / "sub";
  fs::create_directory(sub);
  AtomicFile file(sub / "a.dae");
  ASSERT_TRUE(file.Write(std::string(3 * AtomicFile::kBufferSize, 'x')));
  fs::remove_all(sub);
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.failure().problem, FileProblem::kNotFound);
  EXPECT_EQ(file.failure().step, FileStep::kReplace);
  EXPECT_FALSE(fs::exists(sub));
}

// A save through a symbolic link replaces the link's final target, in the
// target's own folder, and keeps the link; a dangling link gets its target
// created. Permission bits of the replaced file stay.
TEST(AtomicWrite, FollowsLinksAndKeepsPermissions) {
  test::TempDir dir;
  const auto real = dir.path() / "models";
  const auto links = dir.path() / "links";
  fs::create_directory(real);
  fs::create_directory(links);
  const auto target = real / "a.dae";
  test::WriteFileBytes(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read | fs::perms::owner_exec);
  const auto perms = fs::status(target).permissions();
  // links/b.dae -> c.dae -> ../models/a.dae: a chain of relative links.
  fs::create_symlink("../models/a.dae", links / "c.dae");
  fs::create_symlink("c.dae", links / "b.dae");
  FileFailure failure;
  ASSERT_TRUE(WriteFileAtomic(links / "b.dae", "new", &failure)) << failure.system;
  EXPECT_TRUE(fs::is_symlink(links / "b.dae"));
  EXPECT_TRUE(fs::is_symlink(links / "c.dae"));
  EXPECT_EQ(test::ReadFileBytes(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), perms);
  EXPECT_EQ(EntryCount(real), 1u);
  EXPECT_EQ(EntryCount(links), 2u);

  fs::create_symlink(real / "fresh.dae", links / "dangling.dae");
  ASSERT_TRUE(WriteFileAtomic(links / "dangling.dae", "made", &failure)) << failure.system;
  EXPECT_TRUE(fs::is_symlink(links / "dangling.dae"));
  EXPECT_EQ(test::ReadFileBytes(real / "fresh.dae"), "made");

  fs::create_symlink("loop.dae", links / "loop.dae");
  EXPECT_FALSE(WriteFileAtomic(links / "loop.dae", "x", &failure));
  EXPECT_EQ(failure.problem, FileProblem::kTooManyLinks);
  EXPECT_EQ(failure.path, links / "loop.dae");
  EXPECT_TRUE(fs::is_symlink(links / "loop.dae"));

  // A FIFO or a device, also behind a link, is never replaced by a file.
  ASSERT_EQ(mkfifo((real / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", links / "null.dae");
  for (const fs::path& p : {real / "pipe", links / "null.dae"}) {
    EXPECT_FALSE(WriteFileAtomic(p, "x", &failure)) << p;
    EXPECT_EQ(failure.problem, FileProblem::kNotRegular) << p;
  }
  EXPECT_EQ(fs::status(real / "pipe").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  EXPECT_EQ(EntryCount(real), 3u);
}
#endif

}  // namespace
}  // namespace vilk::platform
