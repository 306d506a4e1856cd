// vilk25d-convert run as a user runs it: exit statuses, what it prints,
// what it leaves on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "support/TestSupport.h"

namespace vilk {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::SourcePath;
using test::TempDir;
using test::WriteFileBytes;

struct RunResult {
  int status = -1;
  std::string out, err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class ConvertCli : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<std::string>& args) {
    std::string cmd = Quote(VILK_CONVERT_EXE);
    for (const auto& a : args) cmd += " " + Quote(a);
    const fs::path out = dir_.path() / "stdout", err = dir_.path() / "stderr";
    cmd += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int raw = std::system(cmd.c_str());
    RunResult r;
#if defined(_WIN32)
    r.status = raw;
#else
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    r.out = ReadFileBytes(out);
    r.err = ReadFileBytes(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }

  std::string Path(const std::string& name) const {
    return (dir_.path() / name).string();
  }
  std::string Fixture() const {
    return SourcePath("tests/fixtures/export/report.txt").string();
  }

  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
};

constexpr const char* kSummary = "lines 2, triangles 0, quadrilaterals 0, colours 1, scale 1/100\n";

TEST_F(ConvertCli, ConvertsWithUnitAndDecimals) {
  RunResult r = Run({Fixture(), Path("m.dae")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kSummary);
  EXPECT_EQ(r.err, "");
  // Metres by default, 8 decimals by default.
  EXPECT_NE(ReadFileBytes(Path("m.dae")).find(" 0.00000000 2400.00000000 100.00000000 "),
            std::string::npos);

  r = Run({"--unit", "mm", "--decimals=2", Fixture(), Path("mm.DAE")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFileBytes(Path("mm.DAE")).find("\r\n          0.00 0.00 2.40 100.00 0.00 0.00\r\n"),
            std::string::npos);
}

TEST_F(ConvertCli, UnreadableInputOrUnwritableOutputExitsOneAndLeavesNothing) {
  RunResult r = Run({Path("missing.txt"), Path("x.dae")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");

  // A missing name that is not UTF-8 is still named, bad bytes as U+FFFD.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{Path("\xff.txt"), Path("x.dae")},
        std::vector<std::string>{"--info", Path("\xff.txt")}}) {
    r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vilk25d-convert: cannot read " + Path("\xEF\xBF\xBD.txt") + "\n");
  }

  WriteFileBytes(Path("file"), "a file, not a folder");
  r = Run({Fixture(), Path("file") + "/x.dae"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ファイル【" + Path("file") + "/x.dae】は保存出来ませんでした"),
            std::string::npos)
      << r.err;

  fs::create_directory(Path("folder.dae"));
  r = Run({Fixture(), Path("folder.dae")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"file", "folder.dae"}));
  EXPECT_TRUE(fs::is_empty(Path("folder.dae")));
}

// The argument bytes are the file names as they stand, whatever their
// encoding: UTF-8 outside CP932, CP932 bytes (not UTF-8), a lone 0xFF.
TEST_F(ConvertCli, FileNamesAreTheArgumentBytes) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"家_한국_😀.txt", "出力_ÿ_😀.dae"},
      {"\x89\xc6.txt", "\x8f\x6f.DAE"},
      {"\xff.txt", "\xff.dae"},
  };
  std::vector<std::string> expected;
  for (const auto& [in, out] : names) {
    fs::copy_file(Fixture(), Path(in));
    const RunResult r = Run({Path(in), Path(out)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kSummary);
    const RunResult info = Run({"--info", Path(in)});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info.out.rfind("scale 100\n", 0), 0u) << info.out;
    expected.insert(expected.end(), {in, out});
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listing(), expected);
}

TEST_F(ConvertCli, BadUsageExitsTwoWithTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {Fixture()},
      {"--unit", "cm", Fixture(), Path("x.dae")},
      {"--unit"},
      {"--colour", Fixture(), Path("x.dae")},
      {Fixture(), Path("x.dae"), Path("y.dae")},
      {Fixture(), Path("x.obj")},
      {"--summary", "--report", Fixture()},
  };
  for (const auto& args : cases) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    EXPECT_NE(r.err.find("usage: vilk25d-convert"), std::string::npos);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(Listing().empty());
}

TEST_F(ConvertCli, HelpAndSummaryExitZero) {
  RunResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: vilk25d-convert", 0), 0u);
  r = Run({"--summary", Fixture()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("scale 1/100\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("EntText 3\n"), std::string::npos) << r.out;
}

TEST_F(ConvertCli, EmptyModelExitsThreeAndWritesNothing) {
  WriteFileBytes(Path("texts.txt"),
                 "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 "
                 "100 100\r\ncz 0 0 1 0 2400\r\n");
  RunResult r = Run({Path("texts.txt"), Path("x.dae")});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("no convertible entities"), std::string::npos) << r.err;

  // The scale of the current layer group (the first "lg" line, here 1) is 0.
  WriteFileBytes(Path("scale0.txt"),
                 "hs 100 0 100 100 100 100 100 100 100 100 100 100 100 100 "
                 "100 100\r\nlg1\r\n0 0 100 0\r\n");
  r = Run({Path("scale0.txt"), Path("x.dae")});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("drawing scale of the current layer group is 0"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"scale0.txt", "texts.txt"}));
}

TEST_F(ConvertCli, ReportListsUnusedCodeTextsAndNearMisses) {
  const std::string expected =
      "layer group 0, layer 1: (1000.0002, 0) \"3000\"; near miss: point (1000, 0), distance "
      "0.0002\n"
      "layer group 0, layer 1: (500, 500) \"1000\"\n"
      "unused code texts: 2\n";
  RunResult r = Run({"--report", Fixture()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected + kSummary);
  EXPECT_TRUE(Listing().empty());

  r = Run({"--report", Fixture(), Path("r.dae")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected + kSummary);
  EXPECT_TRUE(fs::exists(Path("r.dae")));

  // A text on another layer is no near miss; a later text at the same point
  // wins and the earlier one is reported as losing to it.
  WriteFileBytes(Path("two.txt"),
                 "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\n"
                 "lg0\nly0\n0 0 1000 0\ncz 0 0 1 0 1000\ncz 0 0 1 0 2400\n"
                 "ly2\ncz 1000 0 1 0 3000\n");
  r = Run({"--report", Path("two.txt")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find("lines ")),
            "layer group 0, layer 0: (0, 0) \"1000\"; near miss: point (0, 0), distance 0 "
            "(a later text there is used)\n"
            "layer group 0, layer 2: (1000, 0) \"3000\"\n"
            "unused code texts: 2\n");
}

}  // namespace
}  // namespace vilk
