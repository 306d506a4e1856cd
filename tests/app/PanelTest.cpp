// The panel's table: every control a front end builds and what its id calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "FormFixture.h"
#include "app/PanelControls.h"

namespace vilk::test {
namespace {

// Checks the panel's table by itself, ids unique and indexes running in table order, then sends
// ids through a form on a fake window and compares the calls logged for each click.
TEST(PanelControls, EachIdOnceWithTheIndexOfItsKind) {
  std::set<PanelControl> ids;
  int bars = 0, radios = 0;
  for (const PanelControlRow& row : PanelControls()) {
    EXPECT_TRUE(ids.insert(row.id).second) << static_cast<int>(row.id);
    // Compares addresses: the lookup must return the table's own row, not an equal copy.
    EXPECT_EQ(&ControlRow(row.id), &row);
    if (row.kind == ControlKind::kTrackBar) {
      // Counts from 1, so the third track bar in the table must carry index 3.
      EXPECT_EQ(row.index, ++bars);
    }
    if (row.kind == ControlKind::kRadio) {
      EXPECT_EQ(row.index, ++radios);
    }
  }
  EXPECT_EQ(bars, 3);
  EXPECT_EQ(radios, 2);
}

// A click by id runs the design's handler of that control.
TEST_F(FormTest, PanelClicksCallTheirControlsHandlers) {
  WriteExchange();
  Form().FormShow();
  // Order matters: metres are chosen at the start, and clicking the chosen unit does nothing, so
  // kRadioButton2 comes before kRadioButton1.
  struct Case {
    PanelControl id;
    std::vector<std::string> log;
  } cases[] = {
      {PanelControl::kLabel1, {"trackbar1=20", "redraw"}},
      {PanelControl::kLabel2, {"trackbar2=0", "redraw"}},
      {PanelControl::kLabel3, {"trackbar3=-45", "redraw"}},
      {PanelControl::kRadioButton2, {"radio2=1", "radio1=0", "redraw"}},
      {PanelControl::kRadioButton1, {"radio1=1", "radio2=0", "redraw"}},
      {PanelControl::kButton3, {"dialog"}},
      {PanelControl::kLayersButton, {"layerswindow"}},
      {PanelControl::kSurfaces, {"redraw"}},
      {PanelControl::kLabel4, {}},
  };
  for (const Case& c : cases) {
    // Drops the start-up entries and those of the previous click.
    window.log.clear();
    Form().PanelClick(c.id);
    EXPECT_EQ(window.log, c.log) << static_cast<int>(c.id);
  }
  window.log.clear();
  Form().TrackBarChanged(2);
  EXPECT_THAT(window.log, ::testing::ElementsAre("redraw"));
}

}  // namespace
}  // namespace vilk::test
