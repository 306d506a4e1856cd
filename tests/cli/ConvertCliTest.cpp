// vilk25d-convert run as a user runs it: exit statuses, what it prints,
// what it leaves on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#if !defined(_WIN32)
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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
  // stdout goes to a file, or to `stdout_to` when given; `shell` comes
  // first in the same shell (a limit such as ulimit).
  RunResult Run(const std::vector<std::string>& args, const std::string& stdout_to = {},
                const std::string& shell = {}) {
    std::string cmd = (shell.empty() ? "" : shell + "; ") + Quote(VILK_CONVERT_EXE);
    for (const auto& a : args) cmd += " " + Quote(a);
    const fs::path out = dir_.path() / "stdout", err = dir_.path() / "stderr";
    cmd += " >" + Quote(stdout_to.empty() ? out.string() : stdout_to) + " 2>" + Quote(err.string());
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
  EXPECT_NE(r.err.find("the model is 2400 m tall"), std::string::npos) << r.err;
  // Metres by default, 8 decimals by default.
  EXPECT_NE(ReadFileBytes(Path("m.dae")).find(" 0.00000000 2400.00000000 100.00000000 "),
            std::string::npos);

  r = Run({"--unit", "mm", "--decimals=2", Fixture(), Path("mm.DAE")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFileBytes(Path("mm.DAE")).find("\r\n          0.00 0.00 2.40 100.00 0.00 0.00\r\n"),
            std::string::npos);
}

// The extension chooses glTF or the web page; --compact the layered COLLADA
// document. The summary line is the same whatever is written.
TEST_F(ConvertCli, WritesGlbAndCompactDocuments) {
  RunResult r = Run({"--unit", "mm", Fixture(), Path("m.GLB")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kSummary);
  EXPECT_EQ(ReadFileBytes(Path("m.GLB")).substr(0, 4), "glTF");

  // No "file=" line in the fixture: the page is titled by the input's name.
  r = Run({"--unit", "mm", Fixture(), Path("m.html")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kSummary);
  const std::string page = ReadFileBytes(Path("m.html"));
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<title>report.txt</title>"), std::string::npos);

  r = Run({"--unit", "mm", "--compact", "--decimals", "2", Fixture(), Path("c.dae")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kSummary);
  const std::string doc = ReadFileBytes(Path("c.dae"));
  EXPECT_NE(doc.find("<lines count=\"2\" material=\"Color-"), std::string::npos) << doc;
  EXPECT_EQ(Listing(), (std::vector<std::string>{"c.dae", "m.GLB", "m.html"}));
}

// --surfaces adds the faces (counted in the summary) in materials of their own.
TEST_F(ConvertCli, SurfacesOnRequest) {
  const std::string house = SourcePath("examples/house/JWC_TEMP.TXT").string();
  RunResult r = Run({"--unit", "mm", "--surfaces", house, Path("s.dae")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "lines 990, triangles 210, quadrilaterals 502, colours 18, scale 1/100\n");
  r = Run({"--unit", "mm", "--surfaces", "--compact", house, Path("c.dae")});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string doc = ReadFileBytes(Path("c.dae"));
  EXPECT_NE(doc.find("<material id=\"Surface-"), std::string::npos);
  r = Run({"--unit", "mm", "--surfaces=1", house, Path("x.dae")});
  EXPECT_EQ(r.status, 2);
}

// The layered outputs take the surfaces unless told not to; the default
// document only when asked. Bad pairs and sites are usage errors.
TEST_F(ConvertCli, SurfacesByDefaultInLayeredOutputsAndSite) {
  const std::string house = SourcePath("examples/house/JWC_TEMP.TXT").string();
  const std::string with = "lines 990, triangles 210, quadrilaterals 502, colours 18, scale 1/100\n";
  const std::string without = "lines 990, triangles 50, quadrilaterals 63, colours 10, scale 1/100\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"a.dae"}, 0, without},
      {{"--compact", "b.dae"}, 0, with},
      {{"c.glb"}, 0, with},
      {{"d.html"}, 0, with},
      {{"--no-surfaces", "--compact", "e.dae"}, 0, without},
      {{"--no-surfaces", "f.glb"}, 0, without},
      {{"--no-surfaces", "--site", "43.06,141.35", "g.html"}, 0, without},
      {{"--site=-33.87,151.21", "h.html"}, 0, with},
      {{"--surfaces", "--no-surfaces", "x.glb"}, 2, ""},
      {{"--site", "43.06,141.35", "x.glb"}, 2, ""},
      {{"--site", "91,0", "x.html"}, 2, ""},
      {{"--site", "35,181", "x.html"}, 2, ""},
      {{"--site", "35", "x.html"}, 2, ""},
      {{"--site", "35,139x", "x.html"}, 2, ""},
      {{"--site", "nan,0", "x.html"}, 2, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--unit", "mm"};
    args.insert(args.end(), c.args.begin(), c.args.end() - 1);
    args.push_back(house);
    args.push_back(Path(c.args.back()));
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
    if (c.status == 0) {
      EXPECT_EQ(r.out, c.out) << c.args.back();
    }
  }
  EXPECT_NE(ReadFileBytes(Path("g.html")).find(",\"site\":[43.06,141.35]}"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Path("d.html")).find("\"site\""), std::string::npos);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.dae", "b.dae", "c.glb", "d.html", "e.dae",
                                                 "f.glb", "g.html", "h.html"}));
}

TEST_F(ConvertCli, UnreadableInputOrUnwritableOutputExitsOneAndLeavesNothing) {
  // "cannot read" says why, for the conversion and for --info alike.
  fs::create_directory(Path("in_folder"));
  WriteFileBytes(Path("locked.txt"), "0 0 100 0\r\n");
  fs::permissions(Path("locked.txt"), fs::perms::none);
  const bool root_reads_anything = std::ifstream(Path("locked.txt")).is_open();
  const std::vector<std::pair<std::string, std::string>> unreadable = {
      {Path("missing.txt"), "no such file"},
      {Path("missing/x.txt"), "no such file"},
      {Path("locked.txt/x.txt"), "no such file"},
      {Path("in_folder"), "is a folder"},
      {Path("locked.txt"), "permission denied"},
  };
  for (const auto& [input, why] : unreadable) {
    if (why == "permission denied" && root_reads_anything) continue;  // root ignores the bits
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{input, Path("x.dae")}, std::vector<std::string>{"--info", input}}) {
      const RunResult r = Run(args);
      EXPECT_EQ(r.status, 1) << input;
      EXPECT_EQ(r.err, "vilk25d-convert: cannot read " + input + ": " + why + "\n");
      EXPECT_EQ(r.out, "");
    }
  }
  fs::permissions(Path("locked.txt"), fs::perms::owner_all);
  fs::remove(Path("locked.txt"));
  fs::remove(Path("in_folder"));
  RunResult r;

  // A missing name that is not UTF-8 is still named, bad bytes as U+FFFD.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{Path("\xff.txt"), Path("x.dae")},
        std::vector<std::string>{"--info", Path("\xff.txt")}}) {
    r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "vilk25d-convert: cannot read " + Path("\xEF\xBF\xBD.txt") + ": no such file\n");
  }

  WriteFileBytes(Path("file"), "a file, not a folder");
  r = Run({"--unit", "mm", Fixture(), Path("file") + "/x.dae"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vilk25d-convert: cannot write " + Path("file") + "/x.dae: no such folder\n");

  fs::create_directory(Path("folder.dae"));
  r = Run({"--unit", "mm", Fixture(), Path("folder.dae")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vilk25d-convert: cannot write " + Path("folder.dae") + ": is a folder\n");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"file", "folder.dae"}));
  EXPECT_TRUE(fs::is_empty(Path("folder.dae")));
}

// A coordinate that only extended precision holds (1e308 m at 1:1e6) is
// refused by every output as by the .glb: a reader would make it infinite.
TEST_F(ConvertCli, CoordinatesBeyondADoubleWriteNothing) {
  std::string hs = "hs";
  for (int i = 0; i < 16; ++i) hs += " 1000000";
  WriteFileBytes(Path("far.txt"), hs + "\r\nlg0\r\nly0\r\nlc1\r\n1e308 0 0 0\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{Path("far.txt"), Path("x.dae")},
        std::vector<std::string>{"--compact", Path("far.txt"), Path("x.dae")},
        std::vector<std::string>{Path("far.txt"), Path("x.glb")},
        std::vector<std::string>{Path("far.txt"), Path("x.html")}}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 1) << testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"far.txt"});
}

#if !defined(_WIN32)
// Reading takes regular files only, and every failure names its reason:
// a FIFO or a device is refused at once (neither blocks nor reads without
// end), and a name too long says so.
TEST_F(ConvertCli, EveryFailureSaysWhy) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  const std::string longName = Path(std::string(256, 'n') + ".txt");
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"/dev/zero", "not a regular file"},
      {Path("fifo"), "not a regular file"},
      {longName, "the name is too long"},
  };
  for (const auto& [input, why] : inputs) {
    const RunResult r = Run({input, Path("x.dae")});
    EXPECT_EQ(r.status, 1) << input;
    EXPECT_EQ(r.err, "vilk25d-convert: cannot read " + input + ": " + why + "\n");
  }
  const std::string longOut = Path(std::string(256, 'n') + ".dae");
  const RunResult r = Run({"--unit", "mm", Fixture(), longOut});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vilk25d-convert: cannot write " + longOut + ": the name is too long\n");
  EXPECT_EQ(Listing(), std::vector<std::string>{"fifo"});
}

// An output that is the input (also through a link), or that exists and is
// not a regular file (a FIFO, a link to a device), is refused before any
// work: exit 2, one line, everything left as it was.
TEST_F(ConvertCli, OutputThatIsTheInputOrNoFileIsRefused) {
  const std::string drawing = ReadFileBytes(Fixture());
  WriteFileBytes(Path("drawing.dae"), drawing);
  fs::create_symlink(Path("drawing.dae"), Path("view.dae"));
  ASSERT_EQ(mkfifo(Path("pipe.glb").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", Path("null.glb"));
  const std::vector<std::pair<std::string, std::string>> outputs = {
      {Path("drawing.dae"), "it is the input file"},
      {Path("view.dae"), "it is the input file"},
      {Path("pipe.glb"), "it exists and is not a regular file"},
      {Path("null.glb"), "it exists and is not a regular file"},
  };
  for (const auto& [output, why] : outputs) {
    const RunResult r = Run({Path("drawing.dae"), output});
    EXPECT_EQ(r.status, 2) << output;
    EXPECT_EQ(r.err, "vilk25d-convert: will not write " + output + ": " + why + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(ReadFileBytes(Path("drawing.dae")), drawing);
  EXPECT_EQ(fs::symlink_status(Path("view.dae")).type(), fs::file_type::symlink);
  EXPECT_EQ(fs::status(Path("pipe.glb")).type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"drawing.dae", "null.glb", "pipe.glb", "view.dae"}));
}
#endif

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

// Bad usage: exit 2, one line naming the problem and pointing at --help,
// nothing written.
TEST_F(ConvertCli, BadUsageExitsTwoWithOneLine) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "INPUT and OUTPUT (.dae, .glb, .html, .ifc, .obj, .svg, .pdf, .dxf or .txt) are needed"},
      {{Fixture()}, "INPUT and OUTPUT (.dae, .glb, .html, .ifc, .obj, .svg, .pdf, .dxf or .txt) are needed"},
      {{"--unit", "cm", Fixture(), Path("x.dae")}, "--unit takes m or mm, not \"cm\""},
      {{"--unit"}, "--unit needs m or mm"},
      {{"--colour", Fixture(), Path("x.dae")}, "unknown option --colour"},
      {{Fixture(), Path("x.dae"), Path("y.dae")}, "too many file names"},
      {{Fixture(), Path("x.stl")}, "OUTPUT must end in .dae, .glb, .html, .ifc, .obj, .svg, .pdf, .dxf or .txt"},
      {{"--compact", Fixture(), Path("x.glb")}, "--compact is for a .dae OUTPUT"},
      {{"--compact", Fixture(), Path("x.html")}, "--compact is for a .dae OUTPUT"},
      // Decimals would do nothing in a .glb: said rather than ignored.
      {{"--decimals", "3", Fixture(), Path("x.glb")}, "--decimals is for an OUTPUT ending in .dae"},
      {{"--summary", "--report", Fixture()}, "--summary and --report do not go together"},
      {{"--info", "--report", Fixture()}, "--info and --report do not go together"},
      {{"--info"}, "--info takes one INPUT"},
      {{"--info", Fixture(), Path("x.dae")}, "--info takes one INPUT"},
      // A drawing needs a view, and only a drawing takes one.
      {{Fixture(), Path("x.svg")}, "an OUTPUT ending in .svg needs --view plan|south|north|east|west|iso"},
      {{"--view", "south", Fixture(), Path("x.glb")},
       "--view is for an OUTPUT ending in .svg, .pdf, .dxf or .txt"},
      {{"--view", "iso", Fixture()}, "INPUT and OUTPUT (.dae, .glb, .html, .ifc, .obj, .svg, .pdf, .dxf or .txt) are needed"},
      {{"--view", "up", Fixture(), Path("x.dxf")},
       "--view takes plan, south, north, east, west or iso, not \"up\""},
  };
  for (const auto& [args, why] : cases) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    EXPECT_EQ(r.err, "vilk25d-convert: " + why + "; see --help\n");
    EXPECT_EQ(r.out, "");
  }
  // Decimals: a whole number from 0 to 12 and nothing else.
  for (const std::string bad : {"ab", "13", "-1", "1.5", "", " 8", "8x", "0x3", "1000"}) {
    const RunResult r = Run({"--decimals=" + bad, Fixture(), Path("x.dae")});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.err, "vilk25d-convert: --decimals takes a whole number from 0 to 12, not \"" +
                         bad + "\"; see --help\n");
  }
  EXPECT_TRUE(Listing().empty());
}

#if !defined(_WIN32)
// Whatever it prints, a standard output that takes nothing (a full disk)
// is an I/O failure, not a success.
TEST_F(ConvertCli, UnwritableStandardOutputExitsOne) {
  const std::vector<std::vector<std::string>> cases = {
      {"--report", Fixture()},
      {"--summary", Fixture()},
      {"--info", Fixture()},
      {"--help"},
      {"--version"},
  };
  for (const auto& args : cases) {
    const RunResult r = Run(args, "/dev/full");
    EXPECT_EQ(r.status, 1) << testing::PrintToString(args);
    EXPECT_EQ(r.err, "vilk25d-convert: cannot write to standard output\n");
  }
  // The document was written: only its summary line is lost, and that is said.
  const RunResult r = Run({"--unit", "mm", Fixture(), Path("x.dae")}, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vilk25d-convert: " + Path("x.dae") +
                       " was written, but its summary line could not be written to standard "
                       "output\n");
  EXPECT_NE(ReadFileBytes(Path("x.dae")).find("</COLLADA>"), std::string::npos);
}
#endif

// The unit in any case; decimals with leading zeros are the same number.
TEST_F(ConvertCli, UnitInAnyCaseAndDecimalsAsNumbers) {
  ASSERT_EQ(Run({"--unit", "mm", "--decimals", "3", Fixture(), Path("ref.dae")}).status, 0);
  ASSERT_EQ(Run({"--unit=MM", "--decimals=03", Fixture(), Path("a.dae")}).status, 0);
  ASSERT_EQ(Run({"--unit", "Mm", "--decimals", "3", Fixture(), Path("b.dae")}).status, 0);
  const auto body = [](std::string doc) {  // without the two time lines
    std::string kept, line;
    for (const char c : doc) {
      line += c;
      if (c != '\n') continue;
      if (line.find("<created>") == std::string::npos && line.find("<modified>") == std::string::npos)
        kept += line;
      line.clear();
    }
    return kept;
  };
  const std::string ref = body(ReadFileBytes(Path("ref.dae")));
  EXPECT_EQ(body(ReadFileBytes(Path("a.dae"))), ref);
  EXPECT_EQ(body(ReadFileBytes(Path("b.dae"))), ref);
  EXPECT_EQ(Run({"--unit=M", Fixture(), Path("m.dae")}).status, 0);
}

// Heights in metres that make the model taller than 1000 m get a hint on
// stderr; the status and the summary stay.
TEST_F(ConvertCli, TallModelInMetresHintsAtMillimetres) {
  const std::string house = SourcePath("examples/house/JWC_TEMP.TXT").string();
  RunResult r = Run({house, Path("m.dae")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("lines 990, ", 0), 0u);
  EXPECT_EQ(r.err,
            "vilk25d-convert: the model is 6350 m tall: its heights look like millimetres; "
            "convert with --unit mm\n");
  r = Run({"--unit", "mm", house, Path("mm.dae")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The fixture's 2400 read as metres: walls 2400 m high.
  r = Run({Fixture(), Path("f.dae")});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("--unit mm"), std::string::npos) << r.err;
}

// A .glb whose 32-bit floats lose millimetres says by how much; the file
// is written all the same, and the COLLADA documents need no warning.
TEST_F(ConvertCli, WideGlbWarnsOfLostMillimetres) {
  std::string wide = "hs";
  for (int i = 0; i < 16; ++i) wide += " 1";
  // 40 km at 1:1; the second drawing 16 km.
  WriteFileBytes(Path("wide.txt"), wide + "\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\n0 0 40000000 0\r\n");
  WriteFileBytes(Path("site.txt"), wide + "\r\nlg0\r\nly0\r\nlc1\r\nlt1\r\n0 0 16000000 0\r\n");
  RunResult r = Run({"--unit", "mm", Path("wide.txt"), Path("wide.glb")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "vilk25d-convert: the .glb's positions are off by up to 0.977 mm: 32-bit floats "
            "cannot hold millimetres 20000 m from the model's centre\n");
  EXPECT_TRUE(fs::exists(Path("wide.glb")));
  EXPECT_EQ(Run({"--unit", "mm", Path("wide.txt"), Path("wide.dae")}).err, "");
  EXPECT_EQ(Run({"--unit", "mm", Path("site.txt"), Path("site.glb")}).err, "");
}

TEST_F(ConvertCli, HelpAndSummaryExitZero) {
  RunResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: vilk25d-convert", 0), 0u);
  r = Run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "vilk25d-convert " VILK_VERSION "\n");
  r = Run({"--summary", Fixture()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("scale 1/100\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("EntText 3\n"), std::string::npos) << r.out;
}

// A drawing of an empty model is refused as any output is; a drawing in
// which nothing is visible (a line along x seen from the east, end on) is
// a valid empty drawing, said on stderr.
TEST_F(ConvertCli, DrawingsOfNothing) {
  WriteFileBytes(Path("texts.txt"),
                 "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 "
                 "100 100\r\ncz 0 0 1 0 2400\r\n");
  RunResult r = Run({"--view", "south", Path("texts.txt"), Path("x.svg")});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("no convertible entities"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(Path("x.svg")));

  WriteFileBytes(Path("line.txt"), "0 0 100 0\r\n");
  r = Run({"--view", "east", Path("line.txt"), Path("x.svg")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "vilk25d-convert: nothing is visible in the east view: the drawing is empty\n");
  const std::string svg = ReadFileBytes(Path("x.svg"));
  EXPECT_NE(svg.find("<svg "), std::string::npos);
  EXPECT_EQ(svg.find("<path"), std::string::npos);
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
      "unused code texts: 2\n"
      "most items by layer: 0-1 (2)\n"
      "most items by code text: \"2400\" on 0-1 (2)\n";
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
            "unused code texts: 2\n"
            "most items by layer: 0-0 (2)\n"
            "most items by code text: \"2400\" on 0-0 (2)\n");
}

// The fixture's two lines ask for two items: a budget of one is exceeded.
TEST_F(ConvertCli, OverTheItemBudgetExitsFourAndWritesNothing) {
  const RunResult r = Run({"--max-items", "1", Fixture(), Path("x.dae")});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "vilk25d-convert: nothing written: the drawing asks for more than 1 items (lines, "
            "triangles and quadrilaterals), the item budget; raise it with --max-items N\n"
            "most items by layer: 0-1 (1)\n"
            "most items by code text: \"2400\" on 0-1 (1)\n");
  EXPECT_TRUE(Listing().empty());
  // The example house over a budget of 1,000: its layers and codes by name,
  // the digits grouped.
  const RunResult house =
      Run({"--unit", "mm", "--max-items", "1000", SourcePath("examples/house/JWC_TEMP.TXT").string(),
           Path("h.dae")});
  EXPECT_EQ(house.status, 4);
  EXPECT_NE(house.err.find("more than 1,000 items"), std::string::npos) << house.err;
  EXPECT_NE(house.err.find("\nmost items by layer: 1階-"), std::string::npos) << house.err;
  EXPECT_NE(house.err.find("\nmost items by code text: \""), std::string::npos) << house.err;
  // An older document stays as it was.
  WriteFileBytes(Path("x.dae"), "old");
  EXPECT_EQ(Run({"--max-items=1", Fixture(), Path("x.dae")}).status, 4);
  EXPECT_EQ(ReadFileBytes(Path("x.dae")), "old");

  const RunResult fits = Run({"--max-items=2", Fixture(), Path("x.dae")});
  EXPECT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(fits.out, kSummary);

  for (const std::string bad : {"0", "-1", "1e6", "", "2147483648", "12345678901", "x"}) {
    const RunResult u = Run({"--max-items=" + bad, Fixture(), Path("y.dae")});
    EXPECT_EQ(u.status, 2) << bad;
    EXPECT_EQ(u.err, "vilk25d-convert: --max-items takes a whole number from 1 to 2147483647, "
                     "not \"" + bad + "\"; see --help\n");
  }
  EXPECT_NE(Run({"--help"}).out.find("4 the drawing asks for more items"), std::string::npos);
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// A drawing whose codes ask for far more than the memory the process may
// have, budget or not: exit 1, one line, the older file untouched. (The
// sanitizers' shadow memory needs more address space than any such limit
// allows; the memory suite makes allocations fail there instead.)
TEST_F(ConvertCli, OutOfMemoryExitsOneAndWritesNothing) {
  const std::string drawing = Path("careless.txt");
  ASSERT_EQ(std::system(("awk -v kind=careless -f " +
                         Quote(SourcePath("tests/support/drawing.awk").string()) + " >" +
                         Quote(drawing)).c_str()),
            0);
  WriteFileBytes(Path("x.glb"), "old");
  for (const std::vector<std::string>& budget : {std::vector<std::string>{},
                                               std::vector<std::string>{"--max-items=2147483647"}}) {
    std::vector<std::string> args = budget;
    args.insert(args.end(), {"--unit", "mm", drawing, Path("x.glb")});
    const RunResult r = Run(args, {}, "ulimit -v 300000");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vilk25d-convert: not enough memory to convert " + drawing +
                         "; nothing written\n");
    EXPECT_EQ(ReadFileBytes(Path("x.glb")), "old");
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"careless.txt", "x.glb"}));
}
#endif

#if !defined(_WIN32)
// A converter stopped by a signal in the middle of writing a large document
// removes its temporary file and dies of that signal; the older document
// stays as it was.
TEST_F(ConvertCli, StoppedSaveLeavesNoTemporaryFile) {
  const std::string drawing = Path("town.txt");
  ASSERT_EQ(std::system(("awk -v kind=buildings -v n=1500 -f " +
                         Quote(SourcePath("tests/support/drawing.awk").string()) + " >" +
                         Quote(drawing)).c_str()),
            0);
  WriteFileBytes(Path("town.dae"), "old");
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(VILK_CONVERT_EXE, VILK_CONVERT_EXE, "--unit", "mm", drawing.c_str(),
            Path("town.dae").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Stopped once its temporary file holds a few megabytes.
    bool writing = false;
    for (int i = 0; i < 20000 && !writing; ++i) {
      for (const auto& e : fs::directory_iterator(dir_.path())) {
        std::error_code ec;
        if (e.path().filename().string().rfind(".town.dae.tmp-", 0) == 0 &&
            fs::file_size(e.path(), ec) > (size_t{4} << 20))
          writing = true;
      }
      if (!writing) usleep(500);
    }
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(writing);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"town.dae", "town.txt"}));
    EXPECT_EQ(ReadFileBytes(Path("town.dae")), "old");
  }
}
#endif

#if !defined(_WIN32)
// Runs the converter with its stderr on a pseudo-terminal and the progress
// line due at once; returns what the terminal received.
RunResult RunOnTerminal(const std::vector<std::string>& args, const fs::path& out) {
  RunResult r;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return r;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("VILK25D_PROGRESS_AFTER", "0", 1);
    dup2(slave, 2);
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    std::vector<char*> argv{const_cast<char*>(VILK_CONVERT_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VILK_CONVERT_EXE, argv.data());
    _exit(127);
  }
  close(slave);
  char buf[4096];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child has closed the terminal
    r.err.append(buf, static_cast<size_t>(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFileBytes(out);
  return r;
}

// The progress line goes to a terminal only, is erased before the program
// ends, and leaves the summary on stdout as it is; --quiet silences it.
TEST_F(ConvertCli, ProgressLineOnlyOnATerminal) {
  const std::string house = SourcePath("examples/house/JWC_TEMP.TXT").string();
  const RunResult tty = RunOnTerminal({"--unit=mm", house, Path("t.dae")}, dir_.path() / "out");
  ASSERT_EQ(tty.status, 0) << tty.err;
  const RunResult plain = Run({"--unit=mm", house, Path("p.dae")});
  EXPECT_EQ(tty.out, plain.out);
  EXPECT_EQ(plain.err, "");
  EXPECT_NE(tty.err.find("\rreading: 100%"), std::string::npos) << tty.err;
  EXPECT_NE(tty.err.find("\rconverting: layer "), std::string::npos) << tty.err;
  EXPECT_NE(tty.err.find("\rwriting: "), std::string::npos) << tty.err;
  // Erased at the end: the last thing on the terminal is a blank line start.
  ASSERT_FALSE(tty.err.empty());
  EXPECT_EQ(tty.err.back(), '\r');
  EXPECT_EQ(tty.err.find('\n'), std::string::npos);

  const RunResult quiet = RunOnTerminal({"--quiet", "--unit=mm", house, Path("q.dae")}, dir_.path() / "out");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, plain.out);
}
#endif

}  // namespace
}  // namespace vilk
