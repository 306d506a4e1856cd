/*
 * Saves small hand-built models through SaveModel and checks the result's status and reason, the
 * bytes on disk and what is left in the folder. The DAE tests go through SaveDae with a clock that
 * stands still, so that whole documents can be compared byte for byte. The SaveFailure tests share
 * one valid model and a fresh folder, and expect the older content to survive. The last tests walk
 * the OutputFormats table, so a row added there is tested without a test of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "export/OutputFormat.h"
#include "support/TestSupport.h"

namespace vilk {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::SourcePath;
using test::TempDir;
using test::WriteFileBytes;

// The hour is captured by value, as the clock is called after this function has returned. With the
// default hour the documents carry 2024-05-06T07:08:09Z.
LocalClock FixedClock(int32_t hour = 7) {
  return [hour] { return LocalDateTime{2024, 5, 6, hour, 8, 9}; };
}

// A fixture document: kept with LF line ends for reading, written with CR LF.
std::string Expected(const std::string& name) {
  const std::string lf = ReadFileBytes(SourcePath("tests/fixtures/export/" + name));
  EXPECT_FALSE(lf.empty()) << name;
  std::string crlf;
  for (const char c : lf) {
    // A fixture checked out with CR LF line ends would become CR CR LF here and match nothing.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}


SaveResult SaveDae(const T3DEntData& m, double scl, TextView decimals, const fs::path& path,
                   const LocalClock& clock = FixedClock()) {
  return SaveModel(OutputFormat::kDae,
                   {.model = m, .scale = scl, .decimals = decimals, .path = path, .clock = clock});
}

// The checks do not stop the test, so the caller still compares the file after a failed save. The
// reason is printed as a number.
void ExpectSaved(const T3DEntData& m, double scl, TextView decimals, const fs::path& path,
                 const LocalClock& clock = FixedClock()) {
  const SaveResult r = SaveDae(m, scl, decimals, path, clock);
  EXPECT_EQ(r.status, SaveResult::Status::kSaved) << static_cast<int>(r.why);
  EXPECT_EQ(r.why, SaveResult::Why::kNone);
}

// Names in the folder, to show that no temporary file is left behind.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // A directory iterator gives its entries in no specified order, so they are sorted before they
  // are compared.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveDae, WritesTheExampleDocumentsExactly) {
  TempDir dir;
  {
    T3DEntData m;
    m.AddFace3(255, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 1000, 0);
    ExpectSaved(m, 100, u"3", dir.path() / "a.dae");
    EXPECT_EQ(ReadFileBytes(dir.path() / "a.dae"), Expected("red_triangle.dae"));
  }
  {
    T3DEntData m;
    m.AddLine(0, 128, 255, 0, 0, 0, 0, 0, 1000);
    m.AddFace4(0, 128, 255, 0, 0, 0, 1000, 0, 0, 1000, 1000, 0, 0, 1000, 0);
    ExpectSaved(m, 100, u"3", dir.path() / "b.dae");
    EXPECT_EQ(ReadFileBytes(dir.path() / "b.dae"), Expected("quad_and_line.dae"));
  }
  {
    T3DEntData m;
    m.AddLine(153, 64, 1, 0, 0, 0, 2000, 0, 0);
    // At scale 50 a coordinate is multiplied by 0.05: 10, -10, 30 and 40 become 0.5, -0.5, 1.5 and
    // 2, which brings halves, a sign and a negative zero into the text.
    m.AddLine(153, 64, 1, 10, -10, 0, 30, 40, -0.0);
    ExpectSaved(m, 50, u"", dir.path() / "c.dae");
    EXPECT_EQ(ReadFileBytes(dir.path() / "c.dae"), Expected("lines_only.dae"));
  }
  {
    T3DEntData m;
    m.AddFace3(255, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 1000, 0);
    m.AddLine(0, 0, 255, 0, 0, 0, 0, 0, 500);
    // The same red as the first triangle, with a blue line added between them; it stands 100000
    // away along x and faces along that axis.
    m.AddFace3(255, 0, 0, 100000, 0, 0, 100000, 0, 1000, 100000, 1000, 0);
    ExpectSaved(m, 100, u"2", dir.path() / "d.dae");
    EXPECT_EQ(ReadFileBytes(dir.path() / "d.dae"), Expected("two_far_apart.dae"));
  }
}

TEST(SaveDae, DecimalsTextSetsTheNumberOfDecimals) {
  TempDir dir;
  T3DEntData m;
  // Coordinates are multiplied by the scale over 1000: 1234.5 * 100 / 1000 = 123.45, which the
  // cases round to different lengths.
  m.AddLine(1, 2, 3, 0, 0, 0, 1234.5, 0, 0);
  // Text that is no number, or a negative one, gives no decimals; 99 is held to 12. One decimal
  // turns 123.45 into 123.5.
  const struct {
    const char16_t* text;
    const char* line;
  } cases[] = {{u"ab", "          0 0 0 123 0 0\r\n"},
               {u"-3", "          0 0 0 123 0 0\r\n"},
               {u"1", "          0.0 0.0 0.0 123.5 0.0 0.0\r\n"},
               {u"99",
                "          0.000000000000 0.000000000000 0.000000000000 "
                "123.450000000000 0.000000000000 0.000000000000\r\n"}};
  for (const auto& c : cases) {
    const fs::path p = dir.path() / "n.dae";
    ExpectSaved(m, 100, c.text, p);
    EXPECT_NE(ReadFileBytes(p).find(c.line), std::string::npos) << ToUtf8(c.text);
  }
}

TEST(SaveDae, ColoursNumberedByFirstAppearanceAndBadItemsLeftOut) {
  TempDir dir;
  T3DEntData m;
  // Blue comes first and so takes ColorID1, red the second number, and the third line uses blue
  // again. The scale of 1000 leaves the coordinates as they are, so the end points 1, 2 and 3 tell
  // the lines apart.
  m.AddLine(0, 0, 255, 0, 0, 0, 1, 0, 0);
  m.AddLine(255, 0, 0, 0, 0, 0, 2, 0, 0);
  m.AddLine(0, 0, 255, 0, 0, 0, 3, 0, 0);
  // Entries that refer to nothing: an unknown kind and an index past its list.
  m.en[3] = {static_cast<ItemKind>(7), 0};
  m.en[4] = {ItemKind::Triangle, 5};
  // The two entries were written past the count, in slots that exist because the arrays grow by
  // 1000 at a time. Only the raised count makes the writer meet them.
  m.enN += 2;
  ExpectSaved(m, 1000, u"0", dir.path() / "c.dae");
  const std::string doc = ReadFileBytes(dir.path() / "c.dae");
  EXPECT_NE(doc.find("<effect id=\"ColorID1\">\r\n    <profile_COMMON>\r\n      <technique "
                     "sid=\"COMMON\">\r\n        <lambert>\r\n          <diffuse>\r\n     "
                     "       <color>0 0 1 1</color>"),
            std::string::npos);
  EXPECT_NE(doc.find("<color>1 0 0 1</color>"), std::string::npos);
  EXPECT_EQ(doc.find("ColorID3"), std::string::npos);
  // Both blue lines stand together although the red one was added between them: lines are gathered
  // by colour, in their order within it.
  EXPECT_NE(doc.find("          0 0 0 1 0 0\r\n          0 0 0 3 0 0\r\n"), std::string::npos);
  // The entry that claims a triangle must not open an empty element.
  EXPECT_EQ(doc.find("<triangles"), std::string::npos);
}

TEST(SaveDae, EmptyModelWritesNothingAndSaysNothing) {
  TempDir dir;
  T3DEntData m;
  const fs::path p = dir.path() / "e.dae";
  const SaveResult r = SaveDae(m, 100, u"3", p);
  // An empty model has a status of its own, neither saved nor failed.
  EXPECT_EQ(r.status, SaveResult::Status::kNothing);
  EXPECT_EQ(r.why, SaveResult::Why::kNone);
  EXPECT_FALSE(fs::exists(p));
}

TEST(SaveDae, CreatedTimeCarriedOverFromAnOlderFile) {
  TempDir dir;
  T3DEntData m;
  m.AddLine(0, 0, 0, 0, 0, 0, 1, 1, 1);
  // The tag is found in any case, and the value is taken from a single line. Blanks go when the
  // value follows the tag on its line, but stay when it stands on the next one. An element without
  // a value stays empty; only a file without the element gets the clock's time.
  const struct {
    const char* old_file;
    const char* created;
  } cases[] = {
      {"<asset>\r\n  <created>2020-01-02T03:04:05Z</created>\r\n", "2020-01-02T03:04:05Z"},
      {"  <CREATED> 2020-01-02 T03:04:05Z</Created>\n", "2020-01-02T03:04:05Z"},
      {"<created></created>\r\n<modified>x</modified>\r\n", ""},
      {"<created>\r\n   2019-12-31T23:59:59Z </created>\r\n", "   2019-12-31T23:59:59Z "},
      {"<created>\r", ""},
      {"<created>\xE3\x80\x80\t2001\r2002", "2001"},
      {"no such element\r\n", "2024-05-06T07:08:09Z"},
  };
  for (const auto& c : cases) {
    const fs::path p = dir.path() / "old.dae";
    // Each case replaces the file the case before it saved, so no created time passes from one to
    // the next.
    WriteFileBytes(p, c.old_file);
    ExpectSaved(m, 100, u"3", p);
    const std::string doc = ReadFileBytes(p);
    // The search takes in the line's start and the closing tag, so the value must match in full;
    // the empty one would otherwise be found in any document.
    EXPECT_NE(doc.find(std::string("\r\n  <created>") + c.created + "</created>\r\n"),
              std::string::npos)
        << c.old_file;
    EXPECT_NE(doc.find("\r\n  <modified>2024-05-06T07:08:09Z</modified>\r\n"), std::string::npos);
  }
}

TEST(SaveDae, SavingTwiceKeepsTheFirstCreatedAndRenewsModified) {
  TempDir dir;
  T3DEntData m;
  m.AddLine(0, 0, 0, 0, 0, 0, 1, 1, 1);
  const fs::path p = dir.path() / "twice.dae";
  ExpectSaved(m, 100, u"3", p, FixedClock(7));
  // The second save reads the created time from the first one's file: 07 stays in created, while
  // modified moves on to 09.
  ExpectSaved(m, 100, u"3", p, FixedClock(9));
  const std::string doc = ReadFileBytes(p);
  EXPECT_NE(doc.find("<created>2024-05-06T07:08:09Z</created>"), std::string::npos);
  EXPECT_NE(doc.find("<modified>2024-05-06T09:08:09Z</modified>"), std::string::npos);
}

// Every failure leaves an older document as it was and nothing beside it.
class SaveFailure : public ::testing::Test {
 protected:
  // Fails for `why`, and for a file's failure with `problem` on `path`.
  void ExpectFailed(const T3DEntData& m, double scl, const fs::path& path, SaveResult::Why why,
                    platform::FileProblem problem = platform::FileProblem::kNone) {
    const SaveResult r = SaveDae(m, scl, u"3", path);
    EXPECT_EQ(r.status, SaveResult::Status::kFailed);
    EXPECT_EQ(r.why, why);
    // With the default problem this also checks that a refusal for another reason reports no file
    // problem.
    EXPECT_EQ(r.file.problem, problem);
    if (problem != platform::FileProblem::kNone) {
      EXPECT_EQ(r.file.path, path);
    }
  }
  T3DEntData line_;
  TempDir dir_;
  // The model is valid, so a test that saves it can fail only through the path or scale it passes.
  void SetUp() override { line_.AddLine(0, 0, 0, 0, 0, 0, 1, 1, 1); }
};

TEST_F(SaveFailure, FolderIsARegularFile) {
  WriteFileBytes(dir_.path() / "file", "not a folder");
  // A parent that exists but is no folder is reported as not found.
  ExpectFailed(line_, 100, dir_.path() / "file" / "x.dae", SaveResult::Why::kFile,
               platform::FileProblem::kNotFound);
  EXPECT_EQ(ReadFileBytes(dir_.path() / "file"), "not a folder");
  EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{"file"});
}

TEST_F(SaveFailure, TargetIsAFolder) {
  const fs::path target = dir_.path() / "x.dae";
  fs::create_directory(target);
  // A folder with something in it shows that the save neither removes nor empties what stands at
  // its target.
  WriteFileBytes(target / "inside", "kept");
  ExpectFailed(line_, 100, target, SaveResult::Why::kFile, platform::FileProblem::kIsFolder);
  EXPECT_EQ(ReadFileBytes(target / "inside"), "kept");
  EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{"x.dae"});
}

TEST_F(SaveFailure, ValueThatIsNotFinite) {
  const fs::path target = dir_.path() / "x.dae";
  WriteFileBytes(target, "older document");
  // The cross product of these corners overflows: the normal is not finite.
  T3DEntData huge;
  // The corners themselves are finite, so the store accepts the face. Their product, about 1e400,
  // is beyond the largest double, near 1.8e308, and scaling by 0.1 does not bring it back.
  huge.AddFace3(1, 1, 1, 0, 0, 0, 1e200, 0, 0, 0, 1e200, 0);
  ExpectFailed(huge, 100, target, SaveResult::Why::kNotFinite);
  // A scale beyond the range of doubles makes every coordinate infinite.
  ExpectFailed(line_, std::numeric_limits<double>::infinity(), target, SaveResult::Why::kNotFinite);
  EXPECT_EQ(ReadFileBytes(target), "older document");
  EXPECT_EQ(Listing(dir_.path()), std::vector<std::string>{"x.dae"});
}

// A small tmpfs stands in for a full disk; mounting needs root.
TEST_F(SaveFailure, DiskFull) {
  const fs::path mnt = dir_.path() / "small";
  fs::create_directory(mnt);
  const std::string mount = "mount -t tmpfs -o size=64k vilk-test " + mnt.string() + " 2>/dev/null";
  if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "cannot mount a small tmpfs (needs root)";
  // Unmounts on every way out of the test body. This happens before the fixture's dir_ is
  // destroyed, which could not remove a folder that is still a mount point.
  struct Unmount {
    fs::path p;
    ~Unmount() { (void)std::system(("umount " + p.string()).c_str()); }
  } unmount{mnt};
  const fs::path target = mnt / "x.dae";
  WriteFileBytes(target, "older document");
  T3DEntData big;
  // With three decimals a line takes at least 47 bytes: ten blanks, six numbers of five
  // characters, five separators and CR LF. 5000 of them make 235000 bytes, far more than the 65536
  // of the mount.
  for (int i = 0; i < 5000; ++i) big.AddLine(0, 0, 0, i, i, i, i + 1, i + 1, i + 1);
  ExpectFailed(big, 100, target, SaveResult::Why::kFile, platform::FileProblem::kNoSpace);
  EXPECT_EQ(ReadFileBytes(target), "older document");
  EXPECT_EQ(Listing(mnt), std::vector<std::string>{"x.dae"});
}

// Each row is found again by its own id and by its extension in any case;
// a name of another row's type keeps the extension's first row.
TEST(OutputFormats, RowsAreFoundByIdAndByExtension) {
  std::vector<std::u16string_view> labels;
  for (const OutputFormatRow& row : OutputFormats()) {
    EXPECT_EQ(FormatRow(row.id).id, row.id);
    // Counted before the row's own label is added, so a hit means that two rows share a label.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), row.label), 0) << row.extension;
    labels.push_back(row.label);
    std::string upper(row.extension);
    // toupper is undefined for a negative char, hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Rows may share an extension; the id passed along picks this row among them.
    EXPECT_EQ(FormatForExtension(upper, row.id), row.id) << upper;
    // The search finds at least the row itself, so its result can be dereferenced.
    const OutputFormatRow& first =
        *std::find_if(OutputFormats().begin(), OutputFormats().end(),
                      [&row](const OutputFormatRow& r) { return r.extension == row.extension; });
    EXPECT_EQ(FormatForExtension(row.extension), first.id) << row.extension;
    EXPECT_TRUE(first.option.empty()) << row.extension;
  }
  EXPECT_EQ(FormatForExtension(".xyz"), std::nullopt);
  EXPECT_EQ(FormatForExtension(""), std::nullopt);
  EXPECT_EQ(FormatForExtension(".Glb", OutputFormat::kCompactDae), OutputFormat::kGlb);
  EXPECT_EQ(FormatForExtension(".dae", OutputFormat::kGlb), OutputFormat::kDae);
  // The list is spelled out in full, so a row with a new extension needs a change here too.
  EXPECT_EQ(ExtensionList(), ".dae, .glb, .html, .ifc, .obj, .svg, .pdf, .dxf or .txt");
}

// Every output answers with the same result: saved with its message after
// progress from (0, total) to (total, total); refused with the path's
// message and a reason, an older file kept.
TEST(OutputFormats, EverySaveAnswersAlikeAndReportsProgress) {
  TempDir dir;
  T3DEntData m;
  m.AddLine(0, 0, 0, 0, 0, 0, 1, 1, 1);
  m.AddFace3(0, 255, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  for (const OutputFormatRow& row : OutputFormats()) {
    // Appending with += joins the extension to the name, as in saved.glb; the / operator would
    // make it a file in a folder.
    const fs::path p = fs::path(dir.path() / "saved") += row.extension;
    std::vector<std::pair<uint64_t, uint64_t>> heard;
    const SaveResult r = SaveModel(row.id, {.model = m,
                                            .scale = 100,
                                            .path = p,
                                            .clock = FixedClock(),
                                            .progress = [&heard](uint64_t done, uint64_t total) {
                                              heard.emplace_back(done, total);
                                            }});
    EXPECT_EQ(r.status, SaveResult::Status::kSaved) << row.extension;
    // Stops the test here, since front and back of an empty vector are undefined.
    ASSERT_GE(heard.size(), 2u) << row.extension;
    EXPECT_EQ(heard.front().first, 0u);
    EXPECT_GT(heard.back().second, 0u);
    EXPECT_EQ(heard.back().first, heard.back().second);
    // Pairs compare by the amount done first, then by the total, so progress may pause but not go
    // back.
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end())) << row.extension;

    const fs::path old = fs::path(dir.path() / "old") += row.extension;
    WriteFileBytes(old, "older");
    const SaveResult inf = SaveModel(
        row.id, {.model = m, .scale = std::numeric_limits<double>::infinity(), .path = old});
    EXPECT_EQ(inf.status, SaveResult::Status::kFailed);
    EXPECT_EQ(inf.why, SaveResult::Why::kNotFinite) << row.extension << inf.refusal;
    EXPECT_EQ(ReadFileBytes(old), "older");

    // The drawing's own file, also through a link, is never written over.
    const fs::path link = fs::path(dir.path() / "link") += row.extension;
    fs::create_symlink(old, link);
    for (const fs::path& out : {old, link}) {
      // The scale is valid, so only the path can cause the refusal. For the link this needs the
      // file behind the name, as the two paths differ.
      const SaveResult same = SaveModel(row.id, {.model = m, .scale = 100, .path = out, .input = old});
      EXPECT_EQ(same.why, SaveResult::Why::kFile);
      EXPECT_EQ(same.file.problem, platform::FileProblem::kSameAsInput) << out;
    }
    EXPECT_EQ(ReadFileBytes(old), "older");
    // A later row with the same extension makes a link of the same name, and create_symlink throws
    // when the name is taken.
    fs::remove(link);
  }
}

}  // namespace
}  // namespace vilk
