// The decimals box (精度) is read as the design reads it, 0 to 12 from
// TextToInt, but never silently: it shows the number when it loses the
// focus and before a save, and the save's message names it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FormFixture.h"
#include "app/PanelControls.h"
#include "app/Paths.h"
#include "util/MyFunc.h"

namespace vilk::test {
namespace {

const struct {
  const char16_t* typed;
  const char16_t* shown;
} kCases[] = {
    {u"ab", u"0"}, {u"", u"0"}, {u"99", u"12"}, {u"-3", u"0"}, {u" 7", u"7"}, {u"3", u"3"}, {u"123", u"12"},
};

TEST_F(FormTest, DecimalsBoxShowsTheNumberWhenItLosesTheFocus) {
  Form().FormShow();
  for (const auto& c : kCases) {
    window.edit = c.typed;
    Form().PanelEditExit(PanelControl::kEdit1);
    EXPECT_EQ(window.edit, c.shown) << ToUtf8(c.typed);
  }
}

TEST_F(FormTest, SaveShowsAndNamesTheDecimalsItWrites) {
  WriteExchange();
  Form().FormShow();
  for (const auto& c : kCases) {
    const Text name = TextFromPath(dir.path() / "wall.dae");
    window.dialogAnswers = {name};
    window.edit = c.typed;
    window.messages.clear();
    Form().Button3Click();
    SCOPED_TRACE(ToUtf8(c.typed));
    EXPECT_EQ(window.edit, c.shown);
    ASSERT_EQ(window.messages.size(), 1u);
    const int32_t decimals = TextToInt(c.shown);
    EXPECT_EQ(window.messages[0], u"ファイル【" + name + u"】を保存しました\n" + DecimalsSavedMessage(decimals));
    // The document holds that many: the wall's top, 2400 (metres), as written.
    std::ifstream in(PathFromText(name));
    std::stringstream text;
    text << in.rdbuf();
    const std::string top = decimals == 0 ? " 2400 " : " 2400." + std::string(decimals, '0') + " ";
    EXPECT_NE(text.str().find(top), std::string::npos) << top;
  }
}

TEST_F(FormTest, OutputsWithoutDecimalsDoNotNameThem) {
  WriteExchange();
  Form().FormShow();
  window.dialogAnswers = {TextFromPath(dir.path() / "wall.glb")};
  window.saveFormat = OutputFormat::kGlb;
  Form().Button3Click();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(FindText(u"精度", window.messages[0]), -1);
}

}  // namespace
}  // namespace vilk::test
