// Where a message goes decides its form: a console gets UTF-16 (a code page
// 932 console garbles UTF-8), a pipe or file the UTF-8 bytes unchanged.
#include <gtest/gtest.h>

#include <string>

#include "util/TextOutput.h"

namespace vilk {
namespace {

struct Written {
  Text console;
  std::string bytes;
  int calls = 0;
};

TTextOutput Capture(Written& w, bool console, bool succeeds = true) {
  return {.console = console,
          .writeConsole = [&w, succeeds](TextView t) { w.console += t, ++w.calls; return succeeds; },
          .writeBytes = [&w, succeeds](std::string_view b) { w.bytes += b, ++w.calls; return succeeds; }};
}

// "ファイル 家_😀\n" as UTF-8: katakana, a kanji and a character outside the
// basic plane (a surrogate pair in UTF-16).
const std::string kMessage = "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB \xE5\xAE\xB6_\xF0\x9F\x98\x80\n";

TEST(TextOutput, AConsoleGetsTheTextAsUtf16) {
  Written w;
  EXPECT_TRUE(WriteText(Capture(w, true), kMessage));
  EXPECT_EQ(w.console, u"\u30D5\u30A1\u30A4\u30EB \u5BB6_\U0001F600\n");
  EXPECT_EQ(w.bytes, "");
  EXPECT_EQ(w.calls, 1);
}

TEST(TextOutput, APipeOrFileGetsTheUtf8BytesUnchanged) {
  Written w;
  EXPECT_TRUE(WriteText(Capture(w, false), kMessage));
  EXPECT_EQ(w.bytes, kMessage);
  EXPECT_EQ(w.console, u"");
  EXPECT_EQ(w.calls, 1);
}

TEST(TextOutput, AFailedWriteIsReportedEitherWay) {
  for (const bool console : {true, false}) {
    Written w;
    EXPECT_FALSE(WriteText(Capture(w, console, false), kMessage)) << "console " << console;
  }
}

}  // namespace
}  // namespace vilk
