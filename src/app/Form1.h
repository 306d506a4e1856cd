#pragma once
// The main window's flow, free of any toolkit: start-up, unit change, save,
// shut-down and the settings file, acting on the window through TWindowPort.
// The toolkit forwards its events to the handlers below and draws the view
// with its TContextRenderer's Draw(ViewInput(), &ModelArrays()) whenever it is asked to; the
// layers tool window lists Layers() and sets them through SetLayerShown.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/LayerList.h"
#include "app/SectionCut.h"
#include "app/ViewController.h"
#include "app/ViewPick.h"
#include "app/WindowPort.h"
#include "convert/ItemTally.h"
#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"
#include "export/DaeTimes.h"
#include "model/T3DEntData.h"
#include "util/Text.h"
#include "view/ModelArrays.h"
#include "view/Renderer.h"

namespace vilk {

enum class PanelControl : uint8_t;  // app/PanelControls.h

inline constexpr char16_t kAppTitle[] = u"Vilk\uFF0D2.5D\u5909\u63DB";  // Vilk－2.5D変換
inline constexpr char16_t kNoOpenGLMessage[] =
    u"OPENGL\u304C\u5229\u7528\u51FA\u6765\u307E\u305B\u3093";  // OPENGLが利用出来ません
inline constexpr char16_t kExchangeFileName[] = u"JWC_TEMP.TXT";

// Captions of the progress dialog: "変換中…" and "保存中…".
inline constexpr char16_t kConvertingCaption[] = u"\u5909\u63DB\u4E2D\u2026";
inline constexpr char16_t kSavingCaption[] = u"\u4FDD\u5B58\u4E2D\u2026";

// After a conversion stopped at the model's item budget: "図形の要素数が上限
// （N）を超えたため、途中までを表示します", N's digits grouped (10,000,000).
Text OverBudgetMessage(int32_t budget);
// The lines added to it that say where the items came from: the three
// layers and the three code texts with the most, "要素の多い画層：G-L（N）、…"
// and "要素の多いコード文字：「text」（G-L、N）、…" (layers as the layers
// window shows them), each line left out when it names nothing.
Text MostItemsLines(const TItemTally& tally, const TJGdata& jg);
// After memory ran out while the drawing was read or converted.
inline constexpr char16_t kOutOfMemoryMessage[] = u"メモリが足りないため、途中までを表示します";

// Shown over the view when a model converted in metres stands taller than
// kMillimetreHintHeight: "モデルの高さがN mあります。図面の高さはミリメートル
// のようです（mmを選んでください）".
Text MillimetreHintText(double heightMetres);

// Added below the save's message of an output that takes decimals:
// "精度（小数点以下）：N桁".
Text DecimalsSavedMessage(int32_t decimals);
// Shown instead of the save dialog when the model holds no item.
inline constexpr char16_t kNothingToSaveMessage[] = u"図形がないため、保存するものがありません";

// Added below the save's own message when hidden layers were left out, and
// shown instead of the save dialog when every layer is hidden.
inline constexpr char16_t kShownLayersSavedMessage[] = u"表示中の画層のみ保存しました";
inline constexpr char16_t kAllLayersHiddenMessage[] =
    u"すべての画層が非表示のため、保存するものがありません";

// The one line the view shows instead of a picture when there is nothing
// to show: "JWC_TEMP.TXT がありません", "変換できる図形がありません".
inline constexpr char16_t kNoExchangeFileText[] = u"JWC_TEMP.TXT がありません";
inline constexpr char16_t kNothingConvertedText[] = u"変換できる図形がありません";
// Instead of the picture when memory ran out for the view's arrays.
inline constexpr char16_t kViewOutOfMemoryText[] = u"メモリが足りないため、モデルを表示できません";

// The view's tools that take the pointer or cut the model.
enum class ViewTool : uint8_t { kNone, kMeasure };

// The window's place when the settings file gives none that a screen shows.
inline constexpr int32_t kDefaultLeft = 50, kDefaultTop = 50;

// Track-bar ranges and defaults (TrackBar1 distance, 2 height, 3 angle).
struct TTrackBarRange {
  int32_t min, max, initial;
};
inline constexpr TTrackBarRange kTrackBarRanges[3] = {{1, 200, 20}, {-100, 100, 0}, {-360, 360, -45}};

// Label5's text for a drawing scale: "1/100.0" from 1 up, "2.0/1" below 1;
// "1/0.0" for 0 (and a scale that is not a number) instead of dividing by 0.
Text ScaleCaption(double scl);

class TForm1 {
 public:
  // FormCreate: the empty model. exePath is the executable's full path; the
  // exchange and settings files are found beside it.
  TForm1(TWindowPort& window, std::filesystem::path exePath);
  ~TForm1();  // FormDestroy
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // ---- events ----
  void FormShow();   // once, before the window first appears
  void FormClose();  // the window is closing
  void FormResize();
  void Label1Click();  // TrackBar1 back to 20
  void Label2Click();  // TrackBar2 back to 0
  void Label3Click();  // TrackBar3 back to -45
  // A user click on radio button `which` (1 or 2): selects it; the unit
  // change follows only when that changed the selection.
  void RadioClicked(int32_t which);
  void RadioButton1Click();  // the unit changed: convert again and redraw
  // The surfaces check box changed: convert again and redraw (the hidden
  // layers stay hidden, as on a unit change).
  void SurfacesClick();
  void Button3Click();       // the save sequence
  // Dragging in the view with the left button (pixels; right and down
  // positive) turns it, the wheel (notches, away from the user positive)
  // zooms; both only move the track bars.
  void ViewDrag(int32_t dx, int32_t dy);
  void ViewWheel(int32_t notches);

  // ---- the panel's controls (app/PanelControls.h), by their row's id ----
  // A click on a label, button, radio button or check box: the design's
  // handler of that control (Label1Click, RadioClicked(1), Button3Click...).
  void PanelClick(PanelControl id);
  // The user changed an edit's text.
  void PanelTextChanged(PanelControl id, TextView text);
  // An edit lost the focus.
  void PanelEditExit(PanelControl id);
  // Edit1 lost the focus: it shows the decimals a save will write.
  void Edit1Exit();
  // The user moved TrackBar`which` (1 to 3): the view follows.
  void TrackBarChanged(int32_t which);

  // ---- the view and its tools (app/ViewTools.cpp) ----
  // The pointer in the view: the front ends forward their mouse events.
  TViewController& Pointer() { return pointer_; }
  // The camera the view draws: the design's of the three track bars, or
  // the one the tools made (a named view, panned or zoomed).
  TViewCamera ViewCamera();
  TViewport Viewport();
  // A left drag turns the design's camera (its bars); in a named view it pans.
  bool LeftDragTurns() const;
  // A turning drag: the design's bars (ViewDrag), or, once the design's
  // view is panned or zoomed, the eye circling the point looked at.
  void ViewTurn(int32_t dx, int32_t dy);
  void ViewPan(int32_t dx, int32_t dy);
  // Zooms towards the pixel (x, y); at the view's centre in the design's
  // camera that is the design's own zoom (TrackBar1, ViewWheel).
  void ViewZoomAt(int32_t x, int32_t y, int32_t notches);
  void ViewClick(int32_t x, int32_t y);  // a pick for the active tool
  // A key pressed over the window (outside an edit): a tool's key of the
  // panel's table, or Esc (kEscapeKey), which ends the measuring tool.
  void KeyPressed(char16_t key);
  void FitView();                   // 全体表示
  void ShowNamedView(TNamedView view);
  void ShowDesignView();            // back to the bars, where they were
  void MeasureClick();              // 計測: on, or off again
  void SectionClick();              // 断面: on at the lowest level, or off
  void SectionLevelClick(size_t i);  // just above SectionLevels()[i]
  void PictureSaveClick();          // 画像保存
  // 図面保存: the current view's drawing, hidden lines and hidden layers
  // left out, as any of DrawingOutputs() through RunDrawingDialog.
  void DrawingSaveClick();
  ViewTool ActiveTool() const { return tool_; }
  // The unit (RadioButton1 chosen: metres) and the surfaces switch as the
  // form holds them; the decimals a save writes (Edit1 read as a number).
  bool UnitMetres() const { return radio_[0]; }
  bool SurfacesOn() const { return surfaces_; }
  int32_t Decimals() const;
  // The section's height (model z) while it is on.
  std::optional<double> SectionHeight() const { return cutZ_; }
  const std::vector<TSectionLevel>& SectionLevels() const { return levels_; }
  // The measure's two ends, once both are picked.
  const std::vector<T3DPoint>& MeasurePoints() const { return measure_; }
  // The view's line of text: a measure, or why there is no picture.
  const Text& ViewText() const { return viewText_; }

  // ---- layers (the 画層 tool window) ----
  // The choice lasts for the drawing on screen: a unit change keeps it, the
  // next start shows everything. Hidden layers are neither drawn nor saved.
  void LayersButtonClick();  // opens the tool window
  const std::vector<TLayerGroupEntry>& Layers() const { return layers_; }  // after each conversion
  bool LayerShown(uint8_t key) const { return !hiddenLayers_.test(key); }
  void SetLayerShown(uint8_t key, bool shown);  // redraws; converts nothing
  void SetAllLayersShown(bool shown);

  // ---- what the view draws ----
  TViewInput ViewInput();                  // a client height of 0 becomes 1
  const TModelArrays& ModelArrays();       // rebuilt after each conversion

  // ---- settings file ----
  void OpenDatFile();
  // Writes the settings, unless OpenDatFile found a file it could not read.
  void SaveDatFile();

  // ---- state ----
  std::filesystem::path ExeDir;   // folder of the executable
  std::filesystem::path DatFile;  // the executable's path with ".dat"
  bool OKflag = false;
  int32_t Fmx = 0, Fmy = 0, Fmw = 0, Fmh = 0;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  double xcen = 0, ycen = 0, vmax = 0;
  double scl = 0;
  Text DAEfile;
  std::unique_ptr<TJGdata> JG;
  std::unique_ptr<T3DEntData> Model3D;
  LocalClock clock = SystemLocalTime;  // for the COLLADA time stamps

 private:
  void Make3DData();
  // The model a save writes: the whole one, or the shown layers' items
  // copied into `part` when a layer holding items is hidden.
  const T3DEntData& ModelToSave(T3DEntData& part) const;
  // After a conversion: which layers hold items, for the tool window.
  void ListHeldLayers();
  // The line over the view: the millimetre hint, or none.
  void ShowViewHint();
  // Edit1's text read as a save reads it (0 to 12), shown in the box, and
  // returned.
  int32_t ShowDecimals();
  // No settings file: a size that shows the whole panel, centred on the
  // work area (the design's 50, 50, 320 × 240 when the window knows none).
  void PlaceFirstStart();
  bool SomeLayerHidden() const { return (hiddenLayers_ & heldLayers_).any(); }
  // Sets radio button `which`; selecting it deselects the other and, when
  // it was not selected before, raises the unit change.
  void SetRadio(int32_t which, bool checked);
  // The form's state of a radio button or the surfaces box, shown by the window.
  void SetRadioShown(int32_t which, bool checked);
  void SetSurfaces(bool on);
  void SetTrackBar(int32_t which, int32_t position);
  // After each conversion: the levels, the view's text, the camera's extent.
  void ViewAfterConversion();
  void ShowViewText();
  void SetSection(std::optional<double> z);
  void ShowToolState();
  TShownPart ShownPart() const { return {hiddenLayers_, cutZ_}; }

  TWindowPort& window_;
  std::filesystem::path exePath_;
  std::unique_ptr<TConverter> converter_;
  TItemTally tally_;  // of the last conversion
  TModelArrays arrays_;
  bool arraysStale_ = true;
  bool arraysOutOfMemory_ = false;  // the last build of the arrays ran out
  TLayerSet heldLayers_, hiddenLayers_;
  // Memory ran out while the exchange file was read: the data set is a
  // part, and so is every model converted from it.
  bool readOutOfMemory_ = false;
  // The settings file is there but could not be read: SaveDatFile leaves
  // it alone rather than replace the user's settings by the defaults.
  bool datUnreadable_ = false;
  std::vector<TLayerGroupEntry> layers_;

  // The choices the window shows: the unit's two radio buttons (both may
  // be clear, as a settings file can leave them) and the surfaces box.
  std::array<bool, 2> radio_{true, false};
  bool surfaces_ = false;
  // The view's own state: the camera the tools made (none: the design's of
  // the bars), the active tool, the measure's ends, the section.
  std::optional<TViewCamera> camera_;
  std::optional<TNamedView> named_;
  ViewTool tool_ = ViewTool::kNone;
  std::vector<T3DPoint> measure_;
  std::optional<double> cutZ_;
  std::vector<TSectionLevel> levels_;
  Text viewText_;
  TViewMarks marks_;  // what the view marks: the cut, the measure
  Text pictureFile_;  // the last picture's path
  Text drawingFile_;  // the last drawing's path
  bool exchangeFileFound_ = false;
  TViewController pointer_{*this};
};

}  // namespace vilk
