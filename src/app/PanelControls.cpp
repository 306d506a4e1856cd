/*
 * Holds the panel's table and answers the lookups made on it: all rows, a row by id, the id behind
 * a key, and a client size that fits the rows. A front end creates its controls from the span and
 * reports events by id. TForm1::KeyPressed turns a key into an id through ControlOfKey and passes
 * it to PanelClick, so a key and a click reach the same handler. The table is constexpr, so
 * references and spans into it stay valid.
 */
#include "app/PanelControls.h"

#include <algorithm>
#include <array>

namespace vilk {

namespace {

using C = PanelControl;
using K = ControlKind;
constexpr PanelStrip P1 = PanelStrip::kPanel1;
constexpr PanelStrip TS = PanelStrip::kToolStrip;
// A tool strip button at `left`, `width` wide.
constexpr TControlRect Tool(int left, int width) { return {left, 3, width, 24}; }

// Row order is creation and tab order. The key follows the index in a row, so a tool with a key
// writes 0 for its index first. Bars and radio buttons count from 1.
constexpr std::array kRows = {
    PanelControlRow{C::kLabel4, K::kLabel, kLabel4Caption, P1, kLabel4Rect},
    PanelControlRow{C::kLabel1, K::kClickLabel, kLabel1Caption, P1, kLabel1Rect},
    PanelControlRow{C::kTrackBar1, K::kTrackBar, u"", P1, kTrackBarRects[0], 1},
    PanelControlRow{C::kLabel2, K::kClickLabel, kLabel2Caption, P1, kLabel2Rect},
    PanelControlRow{C::kTrackBar2, K::kTrackBar, u"", P1, kTrackBarRects[1], 2},
    PanelControlRow{C::kLabel3, K::kClickLabel, kLabel3Caption, P1, kLabel3Rect},
    PanelControlRow{C::kTrackBar3, K::kTrackBar, u"", P1, kTrackBarRects[2], 3},
    PanelControlRow{C::kLabel6, K::kLabel, kLabel6Caption, P1, kLabel6Rect},
    PanelControlRow{C::kRadioButton1, K::kRadio, kRadio1Caption, P1, kRadioRects[0], 1},
    PanelControlRow{C::kRadioButton2, K::kRadio, kRadio2Caption, P1, kRadioRects[1], 2},
    PanelControlRow{C::kLabel5, K::kLabel, kLabel5Initial, P1, kLabel5Rect},
    PanelControlRow{C::kButton3, K::kButton, kButton3Caption, P1, kButton3Rect},
    PanelControlRow{C::kLayersButton, K::kButton, kLayersButtonCaption, P1, kLayersButtonRect},
    PanelControlRow{C::kSurfaces, K::kCheckBox, kSurfacesCaption, P1, kSurfacesRect},
    PanelControlRow{C::kLabel8, K::kLabel, kLabel8Caption, P1, kLabel8Rect},
    PanelControlRow{C::kEdit1, K::kEdit, kEdit1Initial, P1, kEdit1Rect},
    PanelControlRow{C::kFitButton, K::kButton, kFitCaption, TS, Tool(8, 60), 0, u'F'},
    PanelControlRow{C::kDesignViewButton, K::kButton, kDesignViewCaption, TS, Tool(72, 36), 0, u'0'},
    PanelControlRow{C::kPlanButton, K::kButton, kPlanCaption, TS, Tool(112, 36), 0, u'1'},
    PanelControlRow{C::kSouthButton, K::kButton, kSouthCaption, TS, Tool(152, 48), 0, u'2'},
    PanelControlRow{C::kNorthButton, K::kButton, kNorthCaption, TS, Tool(204, 48), 0, u'3'},
    PanelControlRow{C::kEastButton, K::kButton, kEastCaption, TS, Tool(256, 48), 0, u'4'},
    PanelControlRow{C::kWestButton, K::kButton, kWestCaption, TS, Tool(308, 48), 0, u'5'},
    PanelControlRow{C::kIsoButton, K::kButton, kIsoCaption, TS, Tool(360, 60), 0, u'6'},
    PanelControlRow{C::kMeasureButton, K::kButton, kMeasureCaption, TS, Tool(428, 36), 0, u'M'},
    PanelControlRow{C::kPictureButton, K::kButton, kPictureCaption, TS, Tool(468, 60), 0, u'P'},
    PanelControlRow{C::kDrawingButton, K::kButton, kDrawingCaption, TS, Tool(532, 60), 0, u'D'},
    PanelControlRow{C::kSectionButton, K::kButton, kSectionCaption, TS, Tool(600, 36), 0, u'C'},
    PanelControlRow{C::kSectionEdit, K::kEdit, u"", TS, {640, 4, 40, 22}},
    PanelControlRow{C::kSectionLevels, K::kLevelButtons, u"", TS, Tool(684, 44)},
};

}  // namespace

std::span<const PanelControlRow> PanelControls() { return kRows; }

// Searches by id, not position, so rows can move without renumbering the enum.
const PanelControlRow& ControlRow(PanelControl id) {
  for (const PanelControlRow& row : kRows) {
    if (row.id == id) return row;
  }
  // An id without a row gets the first row, kLabel4, since a reference has to refer to something.
  return kRows.front();
}

TPixelSize FirstStartClientSize() {
  // The labels fit their text and may grow a little past their place.
  constexpr int32_t kMargin = 16;
  TPixelSize size{800, 600};
  for (const PanelControlRow& row : kRows) {
    // The rightmost place now is kSectionLevels: 684 + 44 + 16 = 744, so the width stays 800.
    // Level buttons running past that place are not counted.
    size.width = std::max(size.width, row.place.left + row.place.width + kMargin);
  }
  return size;
}

std::optional<PanelControl> ControlOfKey(char16_t key) {
  for (const PanelControlRow& row : kRows) {
    // 0 marks a row without a key; unchecked, key 0 would match kLabel4. The match is exact: u'F'
    // finds kFitButton, u'f' nothing.
    if (key != 0 && row.key == key) return row.id;
  }
  return std::nullopt;
}

}  // namespace vilk
