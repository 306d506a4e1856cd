#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "FormFixture.h"
#include "app/Paths.h"
#include "util/MyFunc.h"

namespace vilk::test {
namespace {

using ::testing::ElementsAre;

TEST(ScaleCaption, ShowsTheDrawingScale) {
  struct Case {
    double scl;
    const char16_t* text;
  } cases[] = {{100, u"1/100.0"}, {1, u"1/1.0"}, {0.5, u"2.0/1"}, {0.3, u"3.3/1"},
               {0, u"1/0.0"},     {std::numeric_limits<double>::quiet_NaN(), u"1/0.0"}};
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(ScaleCaption(c.scl)), ToUtf8(c.text)) << c.scl;
}

TEST_F(FormTest, StartUpRunsInOrder) {
  WriteExchange();
  WriteSettings("10\r\n20\r\n400\r\n300\r\n1\r\n0\r\n\r\n5\r\n");
  Form().FormShow();
  // Defaults, then lines 5 and 6; "m" was chosen already, so no unit change.
  EXPECT_THAT(window.log, ElementsAre("radio1=1", "radio2=0", "radio1=1", "radio2=0", "radio2=0",
                                      "left=10", "top=20", "width=400", "height=300",
                                      "caption=1/100.0", "dc", "glcurrent", "redraw"));
  EXPECT_TRUE(Form().OKflag);
  EXPECT_EQ(Form().DatFile, dir.path() / "vilk25d.dat");
  EXPECT_EQ(Form().ExeDir, dir.path());
  EXPECT_EQ(Form().scl, 100);
  EXPECT_GT(Form().Model3D->enN, 0);
  EXPECT_DOUBLE_EQ(Form().vmax, 500);
  EXPECT_DOUBLE_EQ(TopHeight(), 2400 * 1000 / 100.0);  // metres
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(FormTest, MillimetresFromTheSettingsRaiseTheUnitChangeBeforeTheDataSetExists) {
  WriteExchange();
  WriteSettings("10\r\n20\r\n400\r\n300\r\n0\r\n1\r\n");
  Form().FormShow();
  // The early event converts nothing (no data set, scale 0) and asks for a
  // redraw; the model is built after the file was read.
  EXPECT_THAT(window.log, ElementsAre("radio1=1", "radio2=0", "radio1=0", "radio2=1", "radio1=0",
                                      "redraw", "left=10",
                                      "top=20", "width=400", "height=300", "caption=1/100.0",
                                      "dc", "glcurrent", "redraw"));
  EXPECT_DOUBLE_EQ(TopHeight(), 2400 / 100.0);
}

TEST_F(FormTest, MissingExchangeFileGivesAnEmptyModelAndNoMessage) {
  Form().FormShow();
  EXPECT_EQ(Form().Model3D->enN, 0);
  EXPECT_EQ(ToUtf8(window.caption), "1/1.0");  // the data set's default scale
  EXPECT_EQ(Form().vmax, 0);
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(FormTest, NoOpenGLIsReportedOncePerFailedStep) {
  window.glWorks = false;
  Form().FormShow();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], kNoOpenGLMessage);

  FakeWindow noSurface;
  noSurface.hasDeviceContext = false;
  noSurface.glWorks = false;
  TForm1 f(noSurface, exe);
  f.FormShow();
  EXPECT_EQ(noSurface.messages.size(), 2u);
}

TEST_F(FormTest, LabelClicksResetOnlyTheirOwnTrackBar) {
  struct Case {
    void (TForm1::*click)();
    std::array<int32_t, 3> expected;
  } cases[] = {{&TForm1::Label1Click, {20, 55, 90}},
               {&TForm1::Label2Click, {150, 0, 90}},
               {&TForm1::Label3Click, {150, 55, -45}}};
  for (const auto& c : cases) {
    window.trackBars = {150, 55, 90};
    window.redraws = 0;
    (Form().*c.click)();
    EXPECT_EQ(window.trackBars, c.expected);
    EXPECT_EQ(window.redraws, 1);
  }
}

TEST_F(FormTest, UnitClickConvertsAgainOnlyWhenTheUnitChanged) {
  WriteExchange();
  Form().FormShow();
  ASSERT_DOUBLE_EQ(TopHeight(), 24000);
  window.redraws = 0;
  Form().RadioClicked(2);
  EXPECT_FALSE(window.radios[0]);
  EXPECT_TRUE(window.radios[1]);
  EXPECT_DOUBLE_EQ(TopHeight(), 24);
  EXPECT_EQ(window.redraws, 1);
  Form().RadioClicked(2);  // already chosen: nothing happens
  EXPECT_EQ(window.redraws, 1);
  Form().RadioClicked(1);
  EXPECT_DOUBLE_EQ(TopHeight(), 24000);
  // The arrays the view draws follow the new model.
  EXPECT_GT(Form().ModelArrays().VertexCount(), 0);
}

// The wall gains its face when the box is ticked and loses it again; the
// layers hidden before stay hidden, as on a unit change.
TEST_F(FormTest, SurfacesBoxConvertsAgainWithTheWallsFace) {
  WriteExchange();
  Form().FormShow();
  const T3DEntData& m = *Form().Model3D;
  const int32_t lines = m.enN;
  ASSERT_GT(lines, 0);
  EXPECT_EQ(m.surfN, 0);
  Form().SetLayerShown(0x00, false);
  window.redraws = 0;
  window.progress.clear();

  window.surfaces = true;  // the toolkit ticks the box, then reports the click
  Form().SurfacesClick();
  EXPECT_GT(m.enN, lines);
  int32_t faces = 0;
  for (int32_t i = 0; i < m.enN; ++i) faces += m.IsSurface(i) ? 1 : 0;
  EXPECT_EQ(faces, m.enN - lines);
  EXPECT_EQ(window.redraws, 1);
  EXPECT_EQ(window.progress.front(), "begin " + ToUtf8(kConvertingCaption));
  EXPECT_FALSE(Form().LayerShown(0x00));
  EXPECT_GT(Form().ModelArrays().VertexCount(), 0);

  window.surfaces = false;
  Form().SurfacesClick();
  EXPECT_EQ(m.enN, lines);
  EXPECT_EQ(m.surfN, 0);
  EXPECT_EQ(window.redraws, 2);
}

TEST_F(FormTest, DragAndWheelMoveTheTrackBarsWithinTheirRanges) {
  Form().ViewDrag(30, -10);
  EXPECT_EQ(window.trackBars, (std::array<int32_t, 3>{20, -10, -75}));
  Form().ViewDrag(-1000, 1000);
  EXPECT_EQ(window.trackBars, (std::array<int32_t, 3>{20, 100, 360}));
  Form().ViewWheel(1);
  EXPECT_EQ(window.trackBars[0], 18);
  Form().ViewWheel(-100);
  EXPECT_EQ(window.trackBars[0], 200);
  window.trackBars[0] = 2;
  Form().ViewWheel(5);
  EXPECT_EQ(window.trackBars[0], 1);
  Form().Label1Click();
  EXPECT_EQ(window.trackBars[0], 20);
}

TEST_F(FormTest, ViewInputReadsTheTrackBarsAndNeverAZeroHeight) {
  WriteExchange();
  Form().FormShow();
  window.trackBars = {30, -5, 10};
  window.clientHeight = 0;
  const TViewInput in = Form().ViewInput();
  EXPECT_EQ(in.camera, (TCamera{30, -5, 10}));
  EXPECT_EQ(in.height, 1);
  EXPECT_EQ(window.clientHeight, 1);
  EXPECT_TRUE(in.hidden.none());  // every layer shown
  EXPECT_DOUBLE_EQ(in.map.vmax, 500);
}

TEST_F(FormTest, CancelledSaveKeepsTheLastName) {
  WriteExchange();
  Form().FormShow();
  Form().DAEfile = u"/somewhere/old.dae";
  window.dialogAnswers = {std::nullopt};
  Form().Button3Click();
  EXPECT_EQ(ToUtf8(Form().DAEfile), "/somewhere/old.dae");
  EXPECT_EQ(ToUtf8(window.dialogFolder), "/somewhere");
  EXPECT_EQ(ToUtf8(window.dialogName), "old.dae");
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(FormTest, FirstSaveDialogOpensInTheDrawingsFolder) {
  WriteExchange();
  for (const char16_t* stored : {u"", u"bare.dae"}) {
    WriteSettings("50\r\n50\r\n320\r\n240\r\n1\r\n0\r\n" + ToUtf8(stored) + "\r\n8\r\n");
    form.reset();
    Form().FormShow();
    window.dialogAnswers = {std::nullopt};
    Form().Button3Click();
    EXPECT_EQ(window.dialogFolder, TextFromPath(dir.path())) << ToUtf8(stored);
    EXPECT_EQ(window.dialogName, Text(stored));
  }
}

// A name whose extension no output of the model has gets the chosen file
// type's extension, as desktop save dialogs add it; every name is kept.
TEST_F(FormTest, UnknownExtensionTakesTheChosenTypesAndNamesAreRemembered) {
  WriteExchange();
  Form().FormShow();
  const struct {
    const char* typed;
    OutputFormat type;
    const char* written;
  } cases[] = {
      {"model.txt", OutputFormat::kDae, "model.txt.dae"},
      {"model.stl", OutputFormat::kGlb, "model.stl.glb"},
      {"model.svg", OutputFormat::kDae, "model.svg.dae"},  // a drawing's, not the model's
  };
  for (const auto& c : cases) {
    window.dialogAnswers = {TextFromPath(dir.path() / c.typed)};
    window.saveFormat = c.type;
    window.messages.clear();
    Form().Button3Click();
    EXPECT_EQ(Form().DAEfile, TextFromPath(dir.path() / c.written)) << c.typed;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / c.typed)) << c.typed;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / c.written)) << c.typed;
    ASSERT_EQ(window.messages.size(), 1u) << c.typed;
    EXPECT_NE(FindText(TextFromPath(dir.path() / c.written), window.messages[0]), -1);
  }
  window.saveFormat = OutputFormat::kDae;
  const Text dae = TextFromPath(dir.path() / u8"家.DAE");
  window.dialogAnswers = {dae};
  window.messages.clear();
  Form().Button3Click();  // opens where the last name was chosen
  EXPECT_EQ(window.dialogFolder, TextFromPath(dir.path()));
  EXPECT_EQ(ToUtf8(window.dialogName), "model.svg.dae");
  EXPECT_EQ(Form().DAEfile, dae);
  EXPECT_TRUE(std::filesystem::exists(PathFromText(dae)));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(FindText(dae, window.messages[0]), -1);
}

// The dialog's second type writes the compact document, a ".glb" name the
// glTF binary whatever the type; a ".dae" name of the first type stays the
// default document.
TEST_F(FormTest, SaveDialogTypesChooseTheDocument) {
  WriteExchange();
  Form().FormShow();
  const struct {
    const char* name;
    OutputFormat format;
    const char* holds;  // what only that document has
  } cases[] = {
      {"default.dae", OutputFormat::kDae, "<node id=\"Layer1\" name=\"Layer1\">"},
      {"compact.dae", OutputFormat::kCompactDae, "<technique profile=\"vilk25d\">"},
      {"model.glb", OutputFormat::kGlb, "glTF"},
      {"model2.GLB", OutputFormat::kDae, "glTF"},
  };
  for (const auto& c : cases) {
    window.dialogAnswers = {TextFromPath(dir.path() / c.name)};
    window.saveFormat = c.format;
    Form().Button3Click();
    EXPECT_NE(ReadFileBytes(dir.path() / c.name).find(c.holds), std::string::npos) << c.name;
  }
  EXPECT_EQ(window.messages.size(), std::size(cases));
}

// Nothing to save: said at once, without a dialog that would lead nowhere.
TEST_F(FormTest, SavingAnEmptyModelSaysSoWithoutTheDialog) {
  Form().FormShow();
  window.dialogAnswers = {TextFromPath(dir.path() / "empty.dae")};
  Form().Button3Click();
  EXPECT_EQ(window.dialogAnswers.size(), 1u) << "the dialog was opened";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "empty.dae"));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], kNothingToSaveMessage);
  EXPECT_EQ(Form().DAEfile, u"");
}

// The wall's one code asks for more than a budget of one item: the window
// shows what fitted with the message, and a save writes nothing and says why.
TEST_F(FormTest, OverBudgetShowsThePartAndRefusesToSave) {
  WriteExchange();
  Form().Model3D->enLimit = 1;
  Form().FormShow();
  EXPECT_EQ(Form().Model3D->enN, 1);
  ASSERT_EQ(window.messages.size(), 1u);
  // It says where: the wall's layer and its code text.
  EXPECT_EQ(window.messages[0],
            u"図形の要素数が上限（1）を超えたため、途中までを表示します\n"
            u"要素の多い画層：0-0（1）\n"
            u"要素の多いコード文字：「2400」（0-0、1）");

  const Text dae = TextFromPath(dir.path() / "cut.dae");
  window.dialogAnswers = {dae};
  Form().Button3Click();
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "cut.dae"));
  ASSERT_EQ(window.messages.size(), 2u);
  EXPECT_EQ(window.messages[1], u"ファイル【" + dae +
                                    u"】は保存出来ませんでした\n図形の要素数が上限を超えたため、"
                                    u"モデルが途中までしかありません");

  // Room enough again: the unit change converts in full, silently.
  Form().Model3D->enLimit = 1000;
  Form().RadioClicked(2);
  EXPECT_FALSE(Form().Model3D->overBudget);
  EXPECT_EQ(window.messages.size(), 2u);
}

// A save that fails says why on a second line; the drawing's own exchange
// file is never written over.
TEST_F(FormTest, FailedSaveGivesItsReason) {
  WriteExchange();
  Form().FormShow();
  const std::string exchange = ReadFileBytes(dir.path() / "JWC_TEMP.TXT");
  struct Case {
    std::filesystem::path path;
    std::u16string reason;
  };
  std::filesystem::create_directory(dir.path() / "folder.dae");
  const std::vector<Case> cases = {
      {dir.path() / "missing" / "x.dae", u"保存先のフォルダがありません"},
      {dir.path() / "folder.dae", u"同じ名前のフォルダがあります"},
      {dir.path() / (std::string(256, 'n') + ".dae"), u"ファイル名が長すぎます"},
      {dir.path() / "JWC_TEMP.TXT.dae", u""},  // a different file: saved
  };
  for (const Case& c : cases) {
    window.messages.clear();
    window.dialogAnswers = {TextFromPath(c.path)};
    Form().Button3Click();
    ASSERT_EQ(window.messages.size(), 1u);
    if (c.reason.empty()) {
      const Text saved = u"ファイル【" + TextFromPath(c.path) + u"】を保存しました";
      EXPECT_EQ(window.messages[0].substr(0, saved.size()), saved);
    } else {
      EXPECT_EQ(window.messages[0],
                u"ファイル【" + TextFromPath(c.path) + u"】は保存出来ませんでした\n" + c.reason);
    }
  }
  // A link named .dae to the exchange file: its extension makes it a save.
  std::filesystem::create_symlink(dir.path() / "JWC_TEMP.TXT", dir.path() / "drawing.dae");
  window.messages.clear();
  window.dialogAnswers = {TextFromPath(dir.path() / "drawing.dae")};
  Form().Button3Click();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], u"ファイル【" + TextFromPath(dir.path() / "drawing.dae") +
                                    u"】は保存出来ませんでした\n図形を読み込んだファイルです");
  EXPECT_EQ(ReadFileBytes(dir.path() / "JWC_TEMP.TXT"), exchange);
}

#ifndef _WIN32
// A FIFO as the exchange file neither blocks the start nor is read.
TEST_F(FormTest, ExchangeFileThatIsNoFileGivesAnEmptyModel) {
  ASSERT_EQ(mkfifo((dir.path() / "JWC_TEMP.TXT").c_str(), 0600), 0);
  Form().FormShow();
  EXPECT_EQ(Form().Model3D->enN, 0);
  EXPECT_TRUE(window.messages.empty());
}
#endif

// The conversion and the save each run inside one progress dialog that
// hears its work from nothing to the end (the layer's three entities: the
// wall and its two code texts).
TEST_F(FormTest, ConversionAndSaveReportTheirProgress) {
  WriteExchange();
  Form().FormShow();
  const std::vector<std::string> converted = {"begin 変換中…", "0/3", "3/3", "end"};
  EXPECT_EQ(window.progress, converted);

  window.progress.clear();
  window.dialogAnswers = {TextFromPath(dir.path() / "p.dae")};
  Form().Button3Click();
  ASSERT_GE(window.progress.size(), 3u);
  EXPECT_EQ(window.progress.front(), "begin 保存中…");
  EXPECT_EQ(window.progress[1].substr(0, 2), "0/");
  const std::string total = window.progress[1].substr(2);
  EXPECT_EQ(window.progress[window.progress.size() - 2], total + "/" + total);
  EXPECT_EQ(window.progress.back(), "end");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "p.dae"));
}

TEST(Paths, ExtensionOfTheLastElement) {
  EXPECT_EQ(ToUtf8(ExtensionOf(u"/a.b/c.DAE")), ".DAE");
  EXPECT_EQ(ToUtf8(ExtensionOf(u"/a.b/c")), "");
  EXPECT_EQ(ToUtf8(ExtensionOf(u"/a/.dae")), ".dae");
  EXPECT_EQ(ToUtf8(ExtensionOf(u"c.tar.gz")), ".gz");
}

}  // namespace
}  // namespace vilk::test
