#include "app/PanelControls.h"

#include <algorithm>
#include <array>

namespace vilk {

namespace {

using C = PanelControl;
using K = ControlKind;
constexpr PanelStrip P1 = PanelStrip::kPanel1;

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
};

}  // namespace

std::span<const PanelControlRow> PanelControls() { return kRows; }

const PanelControlRow& ControlRow(PanelControl id) {
  for (const PanelControlRow& row : kRows) {
    if (row.id == id) return row;
  }
  return kRows.front();
}

TPixelSize FirstStartClientSize() {
  // The labels fit their text and may grow a little past their place.
  constexpr int32_t kMargin = 16;
  TPixelSize size{800, 600};
  for (const PanelControlRow& row : kRows) {
    size.width = std::max(size.width, row.place.left + row.place.width + kMargin);
  }
  return size;
}

}  // namespace vilk
