#pragma once
// The main window's flow, free of any toolkit: start-up, unit change, save,
// shut-down and the settings file, acting on the window through TWindowPort.
// The toolkit forwards its events to the handlers below and draws the view
// with its TContextRenderer's Draw(ViewInput(), &ModelArrays()) whenever it is asked to; the
// layers tool window lists Layers() and sets them through SetLayerShown.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/LayerList.h"
#include "app/WindowPort.h"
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
// （N）を超えたため、途中までを表示します".
Text OverBudgetMessage(int32_t budget);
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
  void SetTrackBar(int32_t which, int32_t position);

  TWindowPort& window_;
  std::filesystem::path exePath_;
  std::unique_ptr<TConverter> converter_;
  TModelArrays arrays_;
  bool arraysStale_ = true;
  TLayerSet heldLayers_, hiddenLayers_;
  // Memory ran out while the exchange file was read: the data set is a
  // part, and so is every model converted from it.
  bool readOutOfMemory_ = false;
  std::vector<TLayerGroupEntry> layers_;
};

}  // namespace vilk
