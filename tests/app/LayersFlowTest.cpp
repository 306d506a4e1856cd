// The layers tool window's flow: listing, hiding, and saving the shown part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "FormFixture.h"
#include "app/PanelControls.h"
#include "app/Paths.h"
#include "util/MyFunc.h"

namespace vilk::test {
namespace {

// Three layers with items: a wall on GF/wall (key 0x00), a slab on the
// unnamed GF layer 1 (0x01), a wall on 1F/roof (0x12, named with a height
// directive); `without` leaves a layer's items out, names kept.
std::string Drawing(int without = -1) {
  std::string s = "hs";
  for (int i = 0; i < 16; ++i) s += " 100";
  s += "\r\nlg0\r\nlgnGF\r\nly0\r\nlynwall\r\nlg1\r\nlgn1F\r\nly2\r\nlyn#lh300,roof\r\n";
  if (without != 0x00) s += "lg0\r\nly0\r\nlc1\r\n0 0 1000 0\r\ncz 0 0 1 0 2400\r\ncz 1000 0 1 0 2400\r\n";
  if (without != 0x01) {
    s += "lg0\r\nly1\r\nlc2\r\nsl 2000 0 3000 0 3000 1000 2000 1000\r\ncz 2000 0 1 0 0,300\r\n";
  }
  if (without != 0x12) {
    s += "lg1\r\nly2\r\nlc3\r\n0 2000 1000 2000\r\ncz 0 2000 1 0 2400\r\ncz 1000 2000 1 0 2400\r\n";
  }
  return s;
}

LocalDateTime FixedTime() { return {2026, 1, 2, 3, 4, 5}; }

class LayersTest : public FormTest {
 protected:
  void Start() {
    WriteFileBytes(dir.path() / "JWC_TEMP.TXT", Drawing());
    Form().clock = FixedTime;
    Form().FormShow();
  }
  // Vertices drawn per layer key with the view's hidden set.
  std::map<int, int32_t> DrawnByLayer() {
    std::map<int, int32_t> drawn;
    const TModelArrays& a = Form().ModelArrays();
    const TLayerSet hidden = Form().ViewInput().hidden;
    ForEachShownStretch(a, hidden, [&](TModelArrays::RunKind, int32_t first, int32_t count) {
      for (const auto& run : a.runs) {
        if (run.first >= first && run.first < first + count) drawn[run.layer] += run.count;
      }
    });
    return drawn;
  }
};

TEST_F(LayersTest, ListsTheLayersHoldingItemsUnderTheirGroupsByDisplayName) {
  Start();
  const auto& groups = Form().Layers();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].group, 0);
  EXPECT_EQ(ToUtf8(groups[0].name), "GF");
  ASSERT_EQ(groups[0].layers.size(), 2u);
  EXPECT_EQ(groups[0].layers[0].key, 0x00);
  EXPECT_EQ(ToUtf8(groups[0].layers[0].name), "wall");
  EXPECT_EQ(groups[0].layers[1].key, 0x01);
  EXPECT_EQ(ToUtf8(groups[0].layers[1].name), "1");  // unnamed: its hex digit
  EXPECT_EQ(ToUtf8(groups[1].name), "1F");
  ASSERT_EQ(groups[1].layers.size(), 1u);
  EXPECT_EQ(groups[1].layers[0].key, 0x12);
  EXPECT_EQ(ToUtf8(groups[1].layers[0].name), "roof");  // directive left out
  EXPECT_EQ(window.layerLists, 1);
  Form().LayersButtonClick();
  EXPECT_EQ(window.log.back(), "layerswindow");
}

TEST_F(LayersTest, AHiddenLayersRunsAreSkippedAtOnceWithoutConvertingAgain) {
  Start();
  const auto whole = DrawnByLayer();
  ASSERT_EQ(whole.size(), 3u);
  const float* arrays = Form().ModelArrays().positions.data();
  const auto progress = window.progress.size();
  const int redraws = window.redraws;

  Form().SetLayerShown(0x01, false);
  EXPECT_EQ(window.redraws, redraws + 1);
  EXPECT_FALSE(Form().LayerShown(0x01));
  auto drawn = DrawnByLayer();
  EXPECT_EQ(drawn.count(0x01), 0u);
  EXPECT_EQ(drawn[0x00], whole.at(0x00));
  EXPECT_EQ(drawn[0x12], whole.at(0x12));
  EXPECT_EQ(Form().ModelArrays().positions.data(), arrays);  // not rebuilt
  EXPECT_EQ(window.progress.size(), progress);              // not converted

  Form().SetLayerShown(0x01, false);  // no change: no redraw
  EXPECT_EQ(window.redraws, redraws + 1);
  Form().SetAllLayersShown(false);
  EXPECT_TRUE(DrawnByLayer().empty());
  Form().SetAllLayersShown(true);
  EXPECT_EQ(DrawnByLayer(), whole);
}

TEST_F(LayersTest, AUnitChangeKeepsTheChoice) {
  Start();
  Form().SetLayerShown(0x12, false);
  Form().RadioClicked(2);  // millimetres: converts again
  EXPECT_EQ(window.layerLists, 2);
  EXPECT_FALSE(Form().LayerShown(0x12));
  EXPECT_EQ(DrawnByLayer().count(0x12), 0u);
  EXPECT_EQ(DrawnByLayer().size(), 2u);
}

// Each output of the whole model with one layer hidden is the file a
// drawing without that layer's items gives, and the message says so.
TEST_F(LayersTest, ASaveWithHiddenLayersWritesExactlyTheShownLayers) {
  Start();
  TempDir other;
  WriteFileBytes(other.path() / "JWC_TEMP.TXT", Drawing(0x01));
  FakeWindow otherWindow;
  TForm1 without(otherWindow, other.path() / "vilk25d");
  without.clock = FixedTime;
  without.FormShow();
  Form().SetLayerShown(0x01, false);
  const struct {
    const char* name;
    OutputFormat format;
  } cases[] = {{"a.dae", OutputFormat::kDae},
               {"b.dae", OutputFormat::kCompactDae},
               {"c.glb", OutputFormat::kGlb}};
  for (const auto& c : cases) {
    window.dialogAnswers = {TextFromPath(dir.path() / c.name)};
    window.saveFormat = c.format;
    Form().Button3Click();
    otherWindow.dialogAnswers = {TextFromPath(other.path() / c.name)};
    otherWindow.saveFormat = c.format;
    without.Button3Click();
    const std::string part = ReadFileBytes(dir.path() / c.name);
    EXPECT_FALSE(part.empty()) << c.name;
    EXPECT_EQ(part, ReadFileBytes(other.path() / c.name)) << c.name;
    ASSERT_FALSE(window.messages.empty());
    EXPECT_NE(FindText(kShownLayersSavedMessage, window.messages.back()), -1) << c.name;
    EXPECT_EQ(FindText(kShownLayersSavedMessage, otherWindow.messages.back()), -1) << c.name;
  }
  // Everything shown again: the whole model, as before.
  Form().SetAllLayersShown(true);
  window.dialogAnswers = {TextFromPath(dir.path() / "whole.dae")};
  window.saveFormat = OutputFormat::kDae;
  Form().Button3Click();
  EXPECT_GT(ReadFileBytes(dir.path() / "whole.dae").size(), ReadFileBytes(dir.path() / "a.dae").size());
  EXPECT_EQ(FindText(kShownLayersSavedMessage, window.messages.back()), -1);
}

TEST_F(LayersTest, ASaveWithEveryLayerHiddenWritesNothingAndSaysWhy) {
  Start();
  Form().SetAllLayersShown(false);
  window.dialogAnswers = {TextFromPath(dir.path() / "none.dae")};
  const auto log = window.log.size();
  Form().Button3Click();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.dae"));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], Text(kAllLayersHiddenMessage));
  EXPECT_EQ(window.log.size(), log + 1);  // the message only: no dialog
}

}  // namespace
}  // namespace vilk::test

namespace vilk::test {
namespace {

// 図面保存 draws the view as it is shown: the named view or the design's
// perspective, hidden layers neither drawn nor hiding (the same drawing as
// of a drawing without them), a name without an extension getting the
// chosen type's.
TEST_F(LayersTest, TheDrawingSaveDrawsTheViewAsShownWithoutTheHiddenLayers) {
  Start();
  TempDir other;
  WriteFileBytes(other.path() / "JWC_TEMP.TXT", Drawing(0x01));
  FakeWindow otherWindow;
  TForm1 without(otherWindow, other.path() / "vilk25d");
  without.FormShow();
  Form().SetLayerShown(0x01, false);
  for (TForm1* f : {&Form(), &without}) f->PanelClick(PanelControl::kSouthButton);
  window.dialogAnswers = {TextFromPath(dir.path() / "a.svg")};
  Form().DrawingSaveClick();
  otherWindow.dialogAnswers = {TextFromPath(other.path() / "a.svg")};
  without.DrawingSaveClick();
  const std::string svg = ReadFileBytes(dir.path() / "a.svg");
  EXPECT_NE(svg.find(" south 1:100</title>"), std::string::npos) << svg.substr(0, 400);
  EXPECT_NE(svg.find("<path"), std::string::npos);
  EXPECT_EQ(svg, ReadFileBytes(other.path() / "a.svg"));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(FindText(u"a.svg", window.messages[0]), -1);

  // The exchange file's type chosen for a bare name; its lines read back.
  window.drawingType = 3;
  window.dialogAnswers = {TextFromPath(dir.path() / "b")};
  Form().DrawingSaveClick();
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(dir.path() / "b.txt"));
  EXPECT_GT(jg.EntLineN, 0);
  for (int32_t i = 0; i < jg.EntLineN; ++i)
    EXPECT_NE(jg.EntLine[static_cast<size_t>(i)].att.Lay, 1);

  // The design's camera: a perspective.
  Form().PanelClick(PanelControl::kDesignViewButton);
  window.drawingType = 0;
  window.dialogAnswers = {TextFromPath(dir.path() / "c.svg")};
  Form().DrawingSaveClick();
  const std::string persp = ReadFileBytes(dir.path() / "c.svg");
  EXPECT_NE(persp.find(" perspective 1:100</title>"), std::string::npos);
  EXPECT_NE(persp.find("<path"), std::string::npos);
}

}  // namespace
}  // namespace vilk::test
