/*
 * Checks how the form reads its settings from the executable's path plus ".dat" at FormShow and
 * writes them back at FormClose. A test puts bytes, or something unreadable, at that path, builds
 * a form over a fake window and calls FormShow, then compares the form's fields and the window's
 * controls with the expected values. The saving tests change the window or form after FormShow,
 * call FormClose and compare the stored bytes, often loading them again into a second form. The
 * lines are left, top, width, height, two radio buttons, drawing path, decimals and the surfaces
 * box.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "FormFixture.h"

namespace vilk::test {
namespace {

struct Expected {
  int32_t x, y, w, h;
  bool m, mm;
  std::string dae, decimals;
};

// The frame and path are read from the form, the radios and decimals from the window, so a value
// that was parsed but never passed on to its control fails here. The window's own frame is not
// compared; tests that care check it themselves.
void ExpectSettings(TForm1& f, const FakeWindow& w, const Expected& e) {
  EXPECT_EQ(f.Fmx, e.x);
  EXPECT_EQ(f.Fmy, e.y);
  EXPECT_EQ(f.Fmw, e.w);
  EXPECT_EQ(f.Fmh, e.h);
  EXPECT_EQ(w.radios[0], e.m);
  EXPECT_EQ(w.radios[1], e.mm);
  EXPECT_EQ(ToUtf8(f.DAEfile), e.dae);
  EXPECT_EQ(ToUtf8(w.edit), e.decimals);
}

TEST_F(FormTest, SettingsFilesOfEveryShape) {
  const Expected defaults{50, 50, 320, 240, true, false, "", "8"};
  // A missing line keeps its default, but a size that is present and too small or not a number
  // becomes 50: "10" and "abc" give 50 by 50, not 320 by 240. When both radios are stored as 1 the
  // second wins, and two zeros leave both off. CR, LF and CRLF all end a line. The UTF-16 row
  // passes its length of 8 because its zero bytes would otherwise end the string.
  struct Case {
    const char* name;
    std::string bytes;
    Expected expected;
  } cases[] = {
      {"four lines", "-8\r\n-9\r\n1936\r\n1056\r\n", {-8, -9, 1936, 1056, true, false, "", "8"}},
      {"not numbers", "1\n2\n10\nabc\n", {1, 2, 50, 50, true, false, "", "8"}},
      {"mm", "1\r2\r300\r200\r0\r1\r/x/a.dae\r3\r", {1, 2, 300, 200, false, true, "/x/a.dae", "3"}},
      {"TRUE", "1\n2\n300\n200\nTRUE\n0\n", {1, 2, 300, 200, true, false, "", "8"}},
      {"on", "1\n2\n300\n200\non\n0\n", {1, 2, 300, 200, true, false, "", "8"}},
      {"both", "1\n2\n300\n200\n1\n1\n", {1, 2, 300, 200, false, true, "", "8"}},
      {"neither", "1\n2\n300\n200\n0\n0\n", {1, 2, 300, 200, false, false, "", "8"}},
      {"extra lines", "1\n2\n300\n200\n1\n0\nd.dae\n123\nmore\n", {1, 2, 300, 200, true, false, "d.dae", "123"}},
      {"empty file", "", defaults},
      {"UTF-16LE", std::string("\xFF\xFE" "7\0\r\0\n\0", 8), {7, 50, 320, 240, true, false, "", "8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(c.bytes);
    // A fresh window and form per row, so no control state carries over from the row before.
    FakeWindow w;
    TForm1 f(w, exe);
    f.FormShow();
    ExpectSettings(f, w, c.expected);
  }
}

TEST_F(FormTest, MissingOrUnreadableSettingsGiveTheDefaults) {
  Form().FormShow();
  ExpectSettings(Form(), window, {50, 50, 320, 240, true, false, "", "8"});
  EXPECT_EQ(window.left, 50);
  EXPECT_EQ(window.height, 240);

  std::filesystem::create_directory(exe.string() + ".dat");  // cannot be read as a file
  FakeWindow w;
  TForm1 f(w, exe);
  f.FormShow();
  ExpectSettings(f, w, {50, 50, 320, 240, true, false, "", "8"});
}

TEST_F(FormTest, SettingsRoundTrip) {
  Form().FormShow();
  window.left = -8;
  window.top = -8;
  window.width = 1936;
  window.height = 1056;
  Form().RadioClicked(2);
  // The second character lies outside the 16-bit range: a surrogate pair in memory, four bytes (F0
  // 9F 8F A0) in the file.
  Form().DAEfile = u"/tmp/\u5BB6 \U0001F3E0.dae";
  window.edit = u"12";
  Form().FormClose();

  // The frame and decimals come from the window as it stands at close, not from the values loaded
  // at the start. RadioClicked(2) is what yields the 0 and 1 on lines five and six.
  const std::string saved = Settings();
  EXPECT_EQ(saved, "\xEF\xBB\xBF-8\r\n-8\r\n1936\r\n1056\r\n0\r\n1\r\n/tmp/\xE5\xAE\xB6 "
                   "\xF0\x9F\x8F\xA0.dae\r\n12\r\n0\r\n");
  FakeWindow w;
  TForm1 next(w, exe);
  next.FormShow();
  ExpectSettings(next, w, {-8, -8, 1936, 1056, false, true, ToUtf8(Form().DAEfile), "12"});
  EXPECT_EQ(w.left, -8);
  EXPECT_EQ(w.width, 1936);
}

// The surfaces box is the ninth line: a file of eight lines (from a build
// before it) leaves it unticked, and the eight before it read as ever.
TEST_F(FormTest, SurfacesBoxIsTheOptionalNinthLine) {
  // Ends in a line break, so whatever a row appends becomes the ninth line.
  const std::string eight = "1\n2\n300\n200\n0\n1\nd.dae\n3\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool ticked;
  } cases[] = {
      {"eight lines", eight, false},
      {"eight lines without the last break", "1\n2\n300\n200\n0\n1\nd.dae\n3", false},
      {"ticked", eight + "1\n", true},
      {"TRUE", eight + "TRUE", true},
      {"unticked", eight + "0\n", false},
      {"empty ninth", eight + "\n", false},
      {"tenth line", eight + "1\nmore\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(c.bytes);
    FakeWindow w;
    w.surfaces = !c.ticked;  // the file decides, not the window's start state
    TForm1 f(w, exe);
    f.FormShow();
    ExpectSettings(f, w, {1, 2, 300, 200, false, true, "d.dae", "3"});
    EXPECT_EQ(w.surfaces, c.ticked);
  }
}

TEST_F(FormTest, SurfacesBoxRoundTrips) {
  WriteSettings("1\n2\n300\n200\n1\n0\nd.dae\n3\n");
  Form().FormShow();
  window.surfaces = true;  // the toolkit ticks the box, then reports the click
  Form().SurfacesClick();
  Form().FormClose();
  // The file loaded had eight lines; saving adds the ninth.
  const std::string saved = Settings();
  // The eight lines an older build reads come first, unchanged.
  EXPECT_EQ(saved, "\xEF\xBB\xBF" "1\r\n2\r\n300\r\n200\r\n1\r\n0\r\nd.dae\r\n3\r\n1\r\n");
  FakeWindow w;
  TForm1 next(w, exe);
  next.FormShow();
  EXPECT_TRUE(w.surfaces);
}

// Text that is no number is kept, trailing blank included. The line breaks on both sides of the
// search prove that it fills a whole line.
TEST_F(FormTest, DecimalsAreStoredVerbatim) {
  Form().FormShow();
  window.edit = u"x ";
  Form().FormClose();
  EXPECT_NE(Settings().find("\r\nx \r\n"), std::string::npos);
}

TEST_F(FormTest, ClosingBeforeStartUpStoresNothing) {
  Form().FormClose();
  EXPECT_FALSE(std::filesystem::exists(exe.string() + ".dat"));
}

TEST_F(FormTest, FailedSettingsWriteLeavesNoStrayFile) {
  Form().FormShow();
  std::filesystem::create_directory(exe.string() + ".dat");  // cannot be replaced by a file
  Form().FormClose();
  EXPECT_TRUE(std::filesystem::is_directory(exe.string() + ".dat"));
  int entries = 0;
  // Only the directory made above may remain; a temporary file left by the failed save would make
  // the count 2.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// A stored size or place no screen holds is brought onto the work areas
// before the window shows; random bytes give the defaults.
TEST_F(FormTest, StoredPlaceIsBroughtOntoTheScreens) {
  // Rectangles are left, top, width, height, so the left screen ends at x = 0 where the main one
  // begins. Size is limited by the screen the place falls on: 5000 by 5000 at -1900 becomes 1920
  // by 1040, while at 10, 20 the limit is 1280 by 984. A place on no screen turns into 50, 50, and
  // one partly on a screen stays.
  const TPixelRect left{-1920, 0, 1920, 1040}, main{0, 0, 1280, 984};
  struct Case {
    const char* name;
    std::string bytes;
    TPixelRect want;
  } cases[] = {
      {"huge", "10\n20\n32767\n32767\n", {10, 20, 1280, 984}},
      {"INT_MAX", "10\n20\n2147483647\n2147483647\n", {10, 20, 1280, 984}},
      {"100000", "10\n20\n100000\n100000\n", {10, 20, 1280, 984}},
      {"on the left screen", "-1900\n5\n1900\n1000\n", {-1900, 5, 1900, 1000}},
      {"too large for the left screen", "-1900\n5\n5000\n5000\n", {-1900, 5, 1920, 1040}},
      {"tiny", "10\n20\n1\n-7\n", {10, 20, 50, 50}},
      {"off every screen", "5000\n-9000\n300\n200\n", {50, 50, 300, 200}},
      {"far off and huge", "-2147483648\n2147483647\n2147483647\n9\n", {50, 50, 1280, 50}},
      {"partly on a screen", "1200\n900\n400\n300\n", {1200, 900, 400, 300}},
      {"random bytes", "\x8f\xa2\x01\x7f\n\xff\xfe\x00\x00garbage\n1\n1\n", {50, 50, 320, 240}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(c.bytes);
    FakeWindow w;
    w.workAreas = {left, main};
    TForm1 f(w, exe);
    f.FormShow();
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((TPixelRect{w.left, w.top, w.width, w.height}), c.want);
  }
  // Random bytes leave every other setting at its default too.
  WriteSettings("\x8f\xa2\x01\x7f\n0\n5\n5\n0\n1\nx.dae\n3\n");
  FakeWindow w;
  TForm1 f(w, exe);
  f.FormShow();
  // Lines five to eight would by themselves select the second radio, x.dae and 3, so the defaults
  // show that nothing after the bad first line was used.
  ExpectSettings(f, w, {50, 50, 320, 240, true, false, "", "8"});
}

#ifndef _WIN32
// A settings file that is there but cannot be read (a FIFO, which must not
// block the start either, or one without read permission) gives the
// defaults and is left as it was at close.
TEST_F(FormTest, UnreadableSettingsAreLeftAlone) {
  const std::filesystem::path dat = exe.string() + ".dat";
  ASSERT_EQ(mkfifo(dat.c_str(), 0600), 0);
  Form().FormShow();
  ExpectSettings(Form(), window, {50, 50, 320, 240, true, false, "", "8"});
  Form().FormClose();
  EXPECT_EQ(std::filesystem::status(dat).type(), std::filesystem::file_type::fifo);
  // The FIFO has to go before a regular file can be written at the same path.
  std::filesystem::remove(dat);

  WriteSettings("1\n2\n300\n200\n0\n1\n");
  std::filesystem::permissions(dat, std::filesystem::perms::owner_write);
  // Root can read the file whatever its mode, so the case could not arise there.
  if (std::ifstream(dat).is_open()) GTEST_SKIP() << "permissions do not bind root";
  FakeWindow w;
  TForm1 f(w, exe);
  f.FormShow();
  ExpectSettings(f, w, {50, 50, 320, 240, true, false, "", "8"});
  f.FormClose();
  // Read permission has to be back before Settings() can look at the bytes.
  std::filesystem::permissions(dat, std::filesystem::perms::owner_all);
  EXPECT_EQ(Settings(), "1\n2\n300\n200\n0\n1\n");
}
#endif

}  // namespace
}  // namespace vilk::test
