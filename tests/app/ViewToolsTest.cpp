// The view's state and tools through the fake window: the pointer as the
// front ends forward it, the named views and the way back, measuring on
// the example house, the section's levels and the view's line of text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "FormFixture.h"
#include "app/PanelControls.h"
#include "app/Paths.h"
#include "util/Constants.h"

namespace vilk::test {
namespace {

class ViewToolsTest : public FormTest {
 protected:
  // The example house, in millimetres as it is coded, in a window of 800
  // by 500.
  void ShowHouse() {
    std::filesystem::copy_file(SourcePath("examples/house/JWC_TEMP.TXT"), dir.path() / "JWC_TEMP.TXT");
    WriteSettings("0\r\n0\r\n800\r\n530\r\n0\r\n1\r\n\r\n6\r\n");
    window.clientWidth = 800;
    window.clientHeight = 500;
    Form().FormShow();
  }
  // A left click where the form's camera shows the model point p.
  void ClickAt(const T3DPoint& p) {
    const TScreenPoint s = Form().ViewCamera().Project(p, Form().Viewport());
    const auto x = static_cast<int32_t>(std::floor(s.x)), y = static_cast<int32_t>(std::floor(s.y));
    Form().Pointer().Press(x, y, PointerButton::kLeft, false);
    Form().Pointer().Release(x, y, PointerButton::kLeft);
  }
  static void ExpectPoint(const T3DPoint& got, const T3DPoint& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
  }
};

TEST_F(ViewToolsTest, ADragTurnsTheDesignsBarsAndPansTheOtherViews) {
  ShowHouse();
  TViewController& pointer = Form().Pointer();
  pointer.Press(100, 100, PointerButton::kLeft, false);
  pointer.Move(130, 90);
  pointer.Release(130, 90, PointerButton::kLeft);
  EXPECT_EQ(window.trackBars, (std::array<int32_t, 3>{20, -10, -75}));  // as ViewDrag(30, -10)
  EXPECT_FALSE(Form().ViewInput().view);

  // A right drag, or a left one with shift, pans: the bars stay, the model
  // point under the pointer follows it.
  for (const bool shift : {false, true}) {
    const TViewCamera before = Form().ViewCamera();
    const T3DPoint centre = before.Centre();
    pointer.Press(400, 250, shift ? PointerButton::kLeft : PointerButton::kRight, shift);
    pointer.Move(440, 230);
    pointer.Release(440, 230, shift ? PointerButton::kLeft : PointerButton::kRight);
    const TScreenPoint moved = Form().ViewCamera().Project(centre, Form().Viewport());
    EXPECT_NEAR(moved.x, 440, 0.01) << shift;
    EXPECT_NEAR(moved.y, 230, 0.01) << shift;
    EXPECT_EQ(window.trackBars, (std::array<int32_t, 3>{20, -10, -75}));
  }

  // In a named view the left drag pans too.
  Form().ShowNamedView(TNamedView::Plan);
  const T3DPoint centre = Form().ViewCamera().Centre();
  pointer.Press(400, 250, PointerButton::kLeft, false);
  pointer.Move(380, 260);
  pointer.Release(380, 260, PointerButton::kLeft);
  const TScreenPoint moved = Form().ViewCamera().Project(centre, Form().Viewport());
  EXPECT_NEAR(moved.x, 380, 0.01);
  EXPECT_NEAR(moved.y, 260, 0.01);
  EXPECT_EQ(window.trackBars, (std::array<int32_t, 3>{20, -10, -75}));
}

TEST_F(ViewToolsTest, TheWheelZoomsTowardsThePointerAndKeepsItsRemainder) {
  ShowHouse();
  TViewController& pointer = Form().Pointer();
  // At the design's centre its own zoom: TrackBar1, the camera stays the design's.
  pointer.Wheel(400, 250, 120);
  EXPECT_EQ(window.trackBars[0], 18);
  EXPECT_FALSE(Form().ViewInput().view);

  // Elsewhere the point under the pointer stays there; half notches add up.
  const TViewport vp = Form().Viewport();
  const T3DPoint under = Form().ViewCamera().Unproject({600.5, 100.5, 0.5}, vp);
  const double scale = Form().ViewCamera().PixelsPerUnit(vp);
  pointer.Wheel(600, 100, 60);
  EXPECT_FALSE(Form().ViewInput().view);
  pointer.Wheel(600, 100, 60);
  ASSERT_TRUE(Form().ViewInput().view);
  EXPECT_NEAR(Form().ViewCamera().PixelsPerUnit(vp) / scale, 1 / 0.9, 1e-9);
  const TScreenPoint still = Form().ViewCamera().Project(under, vp);
  EXPECT_NEAR(still.x, 600.5, 0.01);
  EXPECT_NEAR(still.y, 100.5, 0.01);
  EXPECT_EQ(window.trackBars[0], 18);

  // Zoomed, a left drag turns the eye about the point looked at, at the
  // same distance, as the bars would: right turns it clockwise seen from
  // above (the model follows the mouse), down raises it; the bars stay.
  const TViewCamera zoomed = Form().ViewCamera();
  const T3DPoint target = zoomed.Centre();
  const double ppu = zoomed.PixelsPerUnit(vp);
  pointer.Press(300, 300, PointerButton::kLeft, false);
  pointer.Move(330, 320);
  pointer.Release(330, 320, PointerButton::kLeft);
  const TViewCamera turned = Form().ViewCamera();
  EXPECT_EQ(turned.kind(), TViewCamera::Kind::Perspective);
  EXPECT_NEAR(turned.Centre().x, target.x, 1e-9);
  EXPECT_NEAR(turned.Centre().y, target.y, 1e-9);
  EXPECT_NEAR(turned.Centre().z, target.z, 1e-9);
  EXPECT_NEAR(turned.PixelsPerUnit(vp), ppu, 1e-6 * ppu);
  const T3DPoint f0 = zoomed.Frame().forward, f1 = turned.Frame().forward;
  const double turn = std::atan2(f1.y, f1.x) - std::atan2(f0.y, f0.x);
  EXPECT_NEAR(std::remainder(turn, 2 * kPi), -30 * kPi / 180, 1e-9);
  EXPECT_NEAR(std::asin(-f1.z) - std::asin(-f0.z), 10 * kPi / 180, 1e-9);  // looking further down
  EXPECT_EQ(window.trackBars, (std::array<int32_t, 3>{18, 0, -45}));
}

TEST_F(ViewToolsTest, NamedViewsByButtonAndKeyAndBackToTheBarsAsTheyWere) {
  ShowHouse();
  window.trackBars = {30, -5, 10};
  const struct {
    char16_t key;
    PanelControl button;
    TNamedView view;
  } views[] = {{u'1', PanelControl::kPlanButton, TNamedView::Plan},
               {u'2', PanelControl::kSouthButton, TNamedView::South},
               {u'3', PanelControl::kNorthButton, TNamedView::North},
               {u'4', PanelControl::kEastButton, TNamedView::East},
               {u'5', PanelControl::kWestButton, TNamedView::West},
               {u'6', PanelControl::kIsoButton, TNamedView::Isometric}};
  for (const auto& v : views) {
    for (const bool byKey : {false, true}) {
      if (byKey) {
        Form().KeyPressed(v.key);
      } else {
        Form().PanelClick(v.button);
      }
      const std::optional<TViewCamera> cam = Form().ViewInput().view;
      ASSERT_TRUE(cam);
      EXPECT_EQ(cam->kind(), TViewCamera::Kind::Parallel);
      const T3DPoint want = NamedViewFrame(v.view).forward, got = cam->Frame().forward;
      EXPECT_NEAR(got.x - want.x + got.y - want.y + got.z - want.z, 0, 1e-12);
      EXPECT_TRUE(window.checked[v.button]);
      EXPECT_FALSE(window.checked[PanelControl::kDesignViewButton]);
    }
    // 全体表示 keeps the direction of looking.
    Form().KeyPressed(u'F');
    EXPECT_EQ(Form().ViewInput().view->kind(), TViewCamera::Kind::Parallel);
    Form().KeyPressed(u'0');
    EXPECT_FALSE(Form().ViewInput().view);
    EXPECT_TRUE(window.checked[PanelControl::kDesignViewButton]);
    EXPECT_EQ(window.trackBars, (std::array<int32_t, 3>{30, -5, 10}));
  }
  // Moving a bar is turning the design's camera: back to it.
  Form().ShowNamedView(TNamedView::South);
  Form().TrackBarChanged(3);
  EXPECT_FALSE(Form().ViewInput().view);
  Form().KeyPressed(u'Q');  // no tool's key: nothing
  EXPECT_FALSE(Form().ViewInput().view);
}

// Two clicks near known corners of the house snap to them: the ends of the
// roof's ridge (27.3, 27.3) and (27.3, 45.5) at 6200 mm, then a ridge end
// and the 2F's south-west corner at 5100 mm, from the isometric view.
TEST_F(ViewToolsTest, AMeasureBetweenTwoCornersOfTheHouseGivesTheirDistance) {
  ShowHouse();
  EXPECT_TRUE(window.viewText.empty());
  const T3DPoint ridgeSouth{27.3, 27.3, 62}, ridgeNorth{27.3, 45.5, 62}, corner{0, 0, 51};
  Form().ShowNamedView(TNamedView::Plan);
  Form().FitView();
  Form().KeyPressed(u'M');
  EXPECT_EQ(Form().ActiveTool(), ViewTool::kMeasure);
  EXPECT_TRUE(window.checked[PanelControl::kMeasureButton]);
  const TViewCamera before = Form().ViewCamera();
  ClickAt({ridgeSouth.x + 0.2, ridgeSouth.y - 0.2, ridgeSouth.z});  // a pixel or two off
  ClickAt(ridgeNorth);
  ASSERT_EQ(Form().MeasurePoints().size(), 2u);
  ExpectPoint(Form().MeasurePoints()[0], ridgeSouth);
  ExpectPoint(Form().MeasurePoints()[1], ridgeNorth);
  EXPECT_EQ(ToUtf8(window.viewText), "距離 1.820 m　X 0.000　Y 1.820　Z 0.000");
  // A click does not move the view.
  EXPECT_EQ(Form().ViewCamera().Centre().x, before.Centre().x);

  Form().ShowNamedView(TNamedView::Isometric);
  Form().FitView();
  ClickAt(ridgeSouth);  // a third click begins the next measure
  ClickAt(corner);
  ASSERT_EQ(Form().MeasurePoints().size(), 2u);
  ExpectPoint(Form().MeasurePoints()[0], ridgeSouth);
  ExpectPoint(Form().MeasurePoints()[1], corner);
  const double d = std::sqrt(2 * 2.73 * 2.73 + 1.1 * 1.1);
  EXPECT_EQ(ToUtf8(window.viewText), "距離 " + ToUtf8(FormatFixed(3, d)) + " m　X -2.730　Y -2.730　Z -1.100");
  EXPECT_EQ(ToUtf8(Form().ViewText()), ToUtf8(window.viewText));

  // Esc ends the tool and the text goes.
  Form().KeyPressed(kEscapeKey);
  EXPECT_EQ(Form().ActiveTool(), ViewTool::kNone);
  EXPECT_TRUE(Form().MeasurePoints().empty());
  EXPECT_TRUE(window.viewText.empty());
  EXPECT_FALSE(window.checked[PanelControl::kMeasureButton]);
}

TEST_F(ViewToolsTest, AClickOnAFaceAwayFromCornersPicksThePointOnIt) {
  ShowHouse();
  Form().ShowNamedView(TNamedView::Plan);
  Form().FitView();
  Form().MeasureClick();
  // The 2F floor slab (layer 1/1) at 2500 mm, seen from above in the middle
  // of its south-west quarter, far from any corner.
  const T3DPoint onRoof{13.6, 20, 0};
  const TScreenPoint s = Form().ViewCamera().Project(onRoof, Form().Viewport());
  const auto x = static_cast<int32_t>(s.x), y = static_cast<int32_t>(s.y);
  Form().Pointer().Press(x, y, PointerButton::kLeft, false);
  Form().Pointer().Move(x + 2, y + 1);  // within the click's slop
  Form().Pointer().Release(x + 2, y + 1, PointerButton::kLeft);
  ASSERT_EQ(Form().MeasurePoints().size(), 1u);
  // The roof's south-west slope lies over it: the pick is on that face,
  // between the eaves (5100) and the ridge (6200).
  const T3DPoint p = Form().MeasurePoints()[0];
  EXPECT_GT(p.z, 51);
  EXPECT_LT(p.z, 62);
}

TEST_F(ViewToolsTest, SectionLevelsComeFromTheGroupsLvNames) {
  ShowHouse();
  ASSERT_EQ(Form().SectionLevels().size(), 1u);
  EXPECT_EQ(ToUtf8(Form().SectionLevels()[0].caption), "2階");
  EXPECT_DOUBLE_EQ(Form().SectionLevels()[0].z, 27);  // 2700 mm at 1:100
  EXPECT_GT(window.levelLists, 0);

  Form().SectionLevelClick(0);  // 1.2 m above the floor
  EXPECT_DOUBLE_EQ(*Form().SectionHeight(), 39);
  EXPECT_EQ(ToUtf8(window.controlTexts[PanelControl::kSectionEdit]), "3.900");
  EXPECT_TRUE(window.checked[PanelControl::kSectionButton]);
  EXPECT_DOUBLE_EQ(*Form().ViewInput().cutZ, 39);
  // Where the cut meets the 2F's walls: marks in the view.
  ASSERT_NE(Form().ViewInput().marks, nullptr);
  EXPECT_FALSE(Form().ViewInput().marks->cutPoints.empty());

  const struct {
    const char16_t* typed;
    double z;
  } typed[] = {{u"1.5", 15}, {u"abc", 15}, {u"", 15}, {u" 0 ", 0}, {u"-0.5", -5}};
  for (const auto& t : typed) {
    Form().PanelTextChanged(PanelControl::kSectionEdit, t.typed);
    EXPECT_DOUBLE_EQ(*Form().SectionHeight(), t.z) << ToUtf8(t.typed);
  }
  Form().PanelClick(PanelControl::kSectionButton);  // off
  EXPECT_FALSE(Form().SectionHeight());
  EXPECT_FALSE(Form().ViewInput().cutZ);
  Form().KeyPressed(u'C');  // on again, at the first level
  EXPECT_DOUBLE_EQ(*Form().SectionHeight(), 39);

  // A unit change scales the levels with the heights.
  Form().RadioClicked(1);
  EXPECT_DOUBLE_EQ(Form().SectionLevels()[0].z, 27000);
}

// 図面保存 draws the section as the view shows it: what lies below the cut.
TEST_F(ViewToolsTest, TheDrawingOfASectionLeavesOutWhatIsAboveTheCut) {
  ShowHouse();
  Form().PanelClick(PanelControl::kPlanButton);
  const auto save = [&](const char* name) {
    window.dialogAnswers = {TextFromPath(dir.path() / name)};
    Form().DrawingSaveClick();
    return ReadFileBytes(dir.path() / name);
  };
  const std::string whole = save("whole.svg");
  Form().SectionLevelClick(0);
  const std::string cut = save("cut.svg");
  Form().PanelTextChanged(PanelControl::kSectionEdit, u"100");  // above everything
  const std::string above = save("above.svg");
  EXPECT_NE(whole.find("<path"), std::string::npos);
  EXPECT_NE(cut.find("<path"), std::string::npos);
  EXPECT_NE(cut, whole);  // the roof hid the 2F's floor and walls
  EXPECT_EQ(above, whole);
}

TEST_F(FormTest, TheViewSaysWhyItIsEmptyWithoutAMessageBox) {
  Form().FormShow();
  EXPECT_EQ(ToUtf8(window.viewText), "JWC_TEMP.TXT がありません");
  EXPECT_TRUE(window.messages.empty());

  // A drawing with nothing to convert (a lone text).
  FakeWindow other;
  WriteFileBytes(dir.path() / "JWC_TEMP.TXT", "hs 100\r\nlg0\r\nly0\r\nch 0 0 1 0 \"abc\r\n");
  TForm1 f(other, exe);
  f.FormShow();
  EXPECT_EQ(ToUtf8(other.viewText), "変換できる図形がありません");
  EXPECT_TRUE(other.messages.empty());
  EXPECT_TRUE(f.SectionLevels().empty());
  f.KeyPressed(u'F');  // nothing to fit, nothing breaks
  f.MeasureClick();
  f.ViewClick(10, 10);
  EXPECT_TRUE(f.MeasurePoints().empty());
  EXPECT_EQ(ToUtf8(other.viewText), "変換できる図形がありません");

  WriteExchange();
  FakeWindow third;
  TForm1 g(third, exe);
  g.FormShow();
  EXPECT_TRUE(third.viewText.empty());
}

}  // namespace
}  // namespace vilk::test
