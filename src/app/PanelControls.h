#pragma once
// The panel's controls as one table, as the outputs are one table: each
// front end creates a control per row (its kind, caption and place) and
// hands every click, tick or text change back by the row's id to
// TForm1::PanelClick, PanelTextChanged or TrackBarChanged, so a new tool is
// one row here and one handler in the form. The design's controls keep
// their designer names as ids and call the design's handlers.
#include <cstdint>
#include <optional>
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
  // The view's tools on the tool strip.
  kFitButton,         // 全体表示
  kDesignViewButton,  // the design's camera of the bars
  kPlanButton,
  kSouthButton,
  kNorthButton,
  kEastButton,
  kWestButton,
  kIsoButton,
  kMeasureButton,
  kPictureButton,
  kDrawingButton,  // 図面保存
  kSectionButton,
  kSectionEdit,    // the section's height in metres, typed
  kSectionLevels,  // a button per level (TForm1::SectionLevels())
};

enum class ControlKind : uint8_t {
  kLabel,       // text only
  kClickLabel,  // text with a click event
  kTrackBar,    // kTrackBarRanges[bar - 1]
  kRadio,       // the form applies the group rule
  kButton,
  kCheckBox,    // ticks itself on a click
  kEdit,        // one line of text
  // A row of buttons made at run time, one per section level, left to
  // right from the place's left at its top and height, each as wide as its
  // caption needs; a click reports TForm1::SectionLevelClick(i).
  kLevelButtons,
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
  // The key that clicks it over the window (a capital letter or a digit,
  // as Qt's key codes and Windows' virtual keys both count them); 0: none.
  char16_t key = 0;
};

// Esc, as KeyPressed hears it.
inline constexpr char16_t kEscapeKey = 0x1B;

// The tool strip under Panel1: the view's tools in one row.
inline constexpr int kToolStripHeight = 30;

// Every control, in creation (and tab) order.
std::span<const PanelControlRow> PanelControls();

const PanelControlRow& ControlRow(PanelControl id);

// The client area a first start opens with: wide enough for every control
// with a margin, at least 800 by 600 so that the view is worth looking at.
TPixelSize FirstStartClientSize();

// The row whose key is `key`; nothing when no control has it.
std::optional<PanelControl> ControlOfKey(char16_t key);

// The tool strip's captions.
inline constexpr char16_t kFitCaption[] = u"全体表示";
inline constexpr char16_t kDesignViewCaption[] = u"透視";
inline constexpr char16_t kPlanCaption[] = u"平面";
inline constexpr char16_t kSouthCaption[] = u"南立面";
inline constexpr char16_t kNorthCaption[] = u"北立面";
inline constexpr char16_t kEastCaption[] = u"東立面";
inline constexpr char16_t kWestCaption[] = u"西立面";
inline constexpr char16_t kIsoCaption[] = u"アイソメ";
inline constexpr char16_t kMeasureCaption[] = u"計測";
inline constexpr char16_t kPictureCaption[] = u"画像保存";
inline constexpr char16_t kDrawingCaption[] = u"図面保存";
inline constexpr char16_t kSectionCaption[] = u"断面";

}  // namespace vilk
