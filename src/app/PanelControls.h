#pragma once
// The panel's controls as one table, as the outputs are one table: each
// front end creates a control per row (its kind, caption and place) and
// hands every click, tick or text change back by the row's id to
// TForm1::PanelClick, PanelTextChanged or TrackBarChanged, so a new tool is
// one row here and one handler in the form. The design's controls keep
// their designer names as ids and call the design's handlers.
#include <cstdint>
#include <span>
#include <string_view>

#include "app/PanelLayout.h"
#include "app/WindowPlace.h"

namespace vilk {

enum class PanelControl : uint8_t {
  kLabel4,
  kLabel1,
  kTrackBar1,
  kLabel2,
  kTrackBar2,
  kLabel3,
  kTrackBar3,
  kLabel6,
  kRadioButton1,
  kRadioButton2,
  kLabel5,
  kButton3,
  kLayersButton,
  kSurfaces,
  kLabel8,
  kEdit1,
};

enum class ControlKind : uint8_t {
  kLabel,       // text only
  kClickLabel,  // text with a click event
  kTrackBar,    // kTrackBarRanges[bar - 1]
  kRadio,       // the form applies the group rule
  kButton,
  kCheckBox,    // ticks itself on a click
  kEdit,        // one line of text
};

// Panel1 holds the design's controls; the tool strip below it the view's
// tools, so the design's places stay as they are.
enum class PanelStrip : uint8_t { kPanel1, kToolStrip };

struct PanelControlRow {
  PanelControl id;
  ControlKind kind;
  std::u16string_view caption;  // a label's or button's text, an edit's first text
  PanelStrip strip;
  TControlRect place;  // from the strip's top left; labels then fit their text
  // The control's number among its kind, for the window port's indexed
  // calls (TrackBar1..3, RadioButton1..2); 0 for the others.
  int32_t index = 0;
};

// Every control, in creation (and tab) order.
std::span<const PanelControlRow> PanelControls();

const PanelControlRow& ControlRow(PanelControl id);

// The client area a first start opens with: wide enough for every control
// with a margin, at least 800 by 600 so that the view is worth looking at.
TPixelSize FirstStartClientSize();

}  // namespace vilk
