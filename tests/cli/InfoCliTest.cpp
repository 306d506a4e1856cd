// vilk25d-convert --info: what was read, one item a line, and the statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "support/TestSupport.h"

namespace vilk {
namespace {

namespace fs = std::filesystem;

// A status of -1 matches none of the exit statuses the tests expect (0, 1 or 2), so a run that
// yields no exit status cannot pass for a good one.
struct Result {
  int status = -1;
  std::string out, err;
};

// Runs the converter with the arguments as given (already shell-safe).
Result RunConvert(const test::TempDir& dir, const std::string& args) {
  // Both streams go to fixed names in the test's directory. A later run overwrites them, which is
  // why Result holds their contents and not their paths.
  const fs::path out = dir.path() / "stdout", err = dir.path() / "stderr";
  const std::string cmd = "\"" + std::string(VILK_CONVERT_EXE) + "\" " + args + " >\"" +
                          out.string() + "\" 2>\"" + err.string() + "\"";
  // The call blocks until the converter has ended, so both files are complete when they are read
  // below.
  const int raw = std::system(cmd.c_str());
  Result r;
#if defined(_WIN32)
  r.status = raw;
#else
  // On POSIX the raw value is a wait status with the exit code packed inside. A converter ended by
  // a signal has no exit code and gives -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  r.out = test::ReadFileBytes(out);
  r.err = test::ReadFileBytes(err);
  return r;
}

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

TEST(InfoCli, CountsEveryListInKindOrder) {
  test::TempDir dir;
  const fs::path file = dir.path() / "JWC_TEMP.TXT";
  // The first "lg" line names the current layer group, whose scale is shown.
  test::WriteFileBytes(file,
                       "hs 100 0.5 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n"
                       "lg1\r\nlgn#lv2700,\x82\x51\x8a\x4b\r\nlg0\r\n"
                       "0 0 10 0\r\n10 0 10 5\r\n"
                       "ci 0 0 3\r\nci 0 0 3 0 90 1 0\r\n"
                       "cz 0 0 1 0 \"2400\r\nmsg\r\n0 0 1 0\r\ncs 0 0 1 0 \"1\r\n"
                       "pt 1 1\r\nsl 0 0 1 0 1 1 0 1\r\nsl 0 0 1 0\r\n"
                       "so 0 0 1 1 0 0 6.28 0.5\r\n");
  const Result r = RunConvert(dir, "--info " + Quoted(file));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The two "sl" lines differ by length: eight numbers count as EntSld4, four as EntSld2. The
  // total is 2 + 8 lists of one = 10.
  EXPECT_EQ(r.out,
            "scale 0.5\nEntLine 2\nEntCirc 1\nEntArc 1\nEntText 1\nEntPnt 1\nEntMark 0\n"
            "EntDim 1\nEntBlk 0\nEntSld2 1\nEntSld3 0\nEntSld4 1\nEntSldC 0\nEntSldE 0\n"
            "EntSldO 1\nEntSldG 0\nEntN 10\n");
}

TEST(InfoCli, EmptyFileShowsTheDefaults) {
  test::TempDir dir;
  const fs::path file = dir.path() / "empty.txt";
  test::WriteFileBytes(file, "");
  const Result r = RunConvert(dir, "--info " + Quoted(file));
  EXPECT_EQ(r.status, 0);
  // "scale 1" and "EntLine 0" with their line ends are 8 + 10 = 18 characters.
  EXPECT_EQ(r.out.substr(0, 18), "scale 1\nEntLine 0\n");
  EXPECT_NE(r.out.find("\nEntSldG 0\nEntN 0\n"), std::string::npos);
}

TEST(InfoCli, ExampleHouseAddsUp) {
  test::TempDir dir;
  const Result r =
      RunConvert(dir, "--info " + Quoted(test::SourcePath("examples/house/JWC_TEMP.TXT")));
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string name;
  // Starting entN at -1 makes a listing without an EntN line fail the checks below.
  long value = 0, sum = 0, entN = -1;
  int listed = 0;
  while (lines >> name >> value) {
    if (name == "EntN") {
      entN = value;
    } else if (name != "scale") {
      sum += value;
      ++listed;
    }
  }
  // Fifteen kinds are listed besides scale and EntN; kinds with no entity still get a line.
  EXPECT_EQ(listed, 15);
  EXPECT_GT(entN, 0);
  EXPECT_EQ(sum, entN);
}

TEST(InfoCli, UnreadableInputAndBadUsage) {
  test::TempDir dir;
  const Result missing = RunConvert(dir, "--info " + Quoted(dir.path() / "absent.txt"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);

  // A directory exists but cannot be read as a drawing, so it must end like the absent file.
  const Result folder = RunConvert(dir, "--info " + Quoted(dir.path()));
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.out, "");

  // Wrong argument counts, none or two, give 2, which keeps usage errors apart from the 1 of
  // unreadable input.
  EXPECT_EQ(RunConvert(dir, "--info").status, 2);
  EXPECT_EQ(RunConvert(dir, "--info a.txt b.txt").status, 2);
}

}  // namespace
}  // namespace vilk
