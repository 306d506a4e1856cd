// The first start, without a settings file: a window that shows the whole
// panel, centred; and the line over the view that explains a model standing
// a thousand times too tall.
#include <gtest/gtest.h>

#include "FormFixture.h"
#include "app/PanelControls.h"

namespace vilk::test {
namespace {

TEST_F(FormTest, FirstStartShowsThePanelCentredOnTheWorkArea) {
  // The fake's frame adds 0 × 32 (width 711, height 340 around 711 × 308).
  window.workArea = TPixelRect{100, 40, 1600, 1000};
  Form().FormShow();
  const TPixelSize client = FirstStartClientSize();
  for (const PanelControlRow& row : PanelControls()) {
    EXPECT_LE(row.place.left + row.place.width, client.width) << "control " << int(row.id);
  }
  EXPECT_GE(client.height, 600);
  EXPECT_EQ(window.width, client.width);
  EXPECT_EQ(window.height, client.height + 32);
  EXPECT_EQ(window.left, 100 + (1600 - window.width) / 2);
  EXPECT_EQ(window.top, 40 + (1000 - window.height) / 2);

  // Closing stores that place; the next start keeps what the file says,
  // on a smaller screen no larger than its work area.
  Form().FormClose();
  FakeWindow again;
  again.workArea = TPixelRect{0, 0, 640, 480};
  TForm1 f(again, exe);
  f.FormShow();
  EXPECT_EQ(again.left, window.left);
  EXPECT_EQ(again.top, window.top);
  EXPECT_EQ(again.width, 640);
  EXPECT_EQ(again.height, 480);
}

TEST_F(FormTest, FirstStartOnASmallScreenFitsIt) {
  window.workArea = TPixelRect{0, 0, 640, 480};
  Form().FormShow();
  EXPECT_EQ(window.left, 0);
  EXPECT_EQ(window.top, 0);
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 480);
}

TEST_F(FormTest, TallModelInMetresGetsTheMillimetreHint) {
  WriteExchange();  // a wall coded 2400 high: 2400 m in metres
  Form().FormShow();
  EXPECT_EQ(window.viewHint, MillimetreHintText(2400));
  EXPECT_NE(window.viewHint.find(u"2400 m"), Text::npos);
  Form().RadioClicked(2);  // millimetres: 2.4 m, nothing to say
  EXPECT_EQ(window.viewHint, u"");
  Form().RadioClicked(1);
  EXPECT_EQ(window.viewHint, MillimetreHintText(2400));

  // A model of at most 1000 m says nothing.
  std::string hs = "hs";
  for (int i = 0; i < 16; ++i) hs += " 100";
  WriteFileBytes(dir.path() / "JWC_TEMP.TXT", hs + "\r\nlg0\r\nly0\r\nlc1\r\n0 0 1000 0\r\n"
                                                   "cz 0 0 1 0 1000\r\ncz 1000 0 1 0 1000\r\n");
  FakeWindow w;
  TForm1 f(w, exe);
  f.FormShow();
  ASSERT_GT(f.Model3D->lnN, 0);
  EXPECT_EQ(w.viewHint, u"");
}

}  // namespace
}  // namespace vilk::test
