#include "app/Form1.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "app/PanelControls.h"
#include "app/Paths.h"
#include "app/ProgressScope.h"
#include "app/SaveMessages.h"
#include "app/WindowPlace.h"
#include "export/HtmlPage.h"
#include "export/LayerGroups.h"
#include "export/ModelBounds.h"
#include "export/NumberFormat.h"
#include "util/MyFunc.h"

namespace vilk {

Text ScaleCaption(double scl) {
  if (scl >= 1) return u"1/" + FormatFixed(1, scl);
  if (scl == 0 || std::isnan(scl)) return u"1/0.0";
  return FormatFixed(1, 1 / scl) + u"/1";
}

Text OverBudgetMessage(int32_t budget) {
  return u"図形の要素数が上限（" + FromUtf8(GroupedDigits(budget)) + u"）を超えたため、途中までを表示します";
}

Text MostItemsLines(const TItemTally& tally, const TJGdata& jg) {
  const LayerNames names{jg.LGrpName, jg.LayName};
  auto layerName = [&](int32_t key) {
    const uint8_t k = static_cast<uint8_t>(key);
    return FromUtf8(LayerDisplayNames(names, std::span(&k, 1)).front().Joined());
  };
  Text lines;
  Text layers;
  for (const TItemTally::Entry& e : tally.TopLayers(3)) {
    if (!layers.empty()) layers += u"、";
    layers += layerName(e.layer) + u"（" + FromUtf8(GroupedDigits(e.items)) + u"）";
  }
  if (!layers.empty()) lines += u"\n要素の多い画層：" + layers;
  Text texts;
  for (const TItemTally::Entry& e : tally.TopCodeTexts(3)) {
    if (!texts.empty()) texts += u"、";
    texts += u"「" + e.text + u"」（" + layerName(e.layer) + u"、" + FromUtf8(GroupedDigits(e.items)) + u"）";
  }
  if (!texts.empty()) lines += u"\n要素の多いコード文字：" + texts;
  return lines;
}

Text MillimetreHintText(double heightMetres) {
  return u"モデルの高さが" + FormatFixed(0, heightMetres) +
         u" mあります。図面の高さはミリメートルのようです（mmを選んでください）";
}

Text DecimalsSavedMessage(int32_t decimals) {
  return u"精度（小数点以下）：" + IntToText(decimals) + u"桁";
}

TForm1::TForm1(TWindowPort& window, std::filesystem::path exePath)
    : Model3D(std::make_unique<T3DEntData>()), window_(window), exePath_(std::move(exePath)) {}

TForm1::~TForm1() = default;

void TForm1::FormShow() {
  ExeDir = exePath_.parent_path();
  DatFile = exePath_;
  DatFile.replace_extension(".dat");
  OpenDatFile();
  // Onto the screens: a stored size larger than any, or a place off all of
  // them, must not survive into the window.
  const TPixelRect place =
      FitStoredPlace({Fmx, Fmy, Fmw, Fmh}, window_.WorkAreas(), {kDefaultLeft, kDefaultTop});
  Fmx = place.left;
  Fmy = place.top;
  Fmw = place.width;
  Fmh = place.height;
  window_.SetLeft(Fmx);
  window_.SetTop(Fmy);
  window_.SetWidth(Fmw);
  window_.SetHeight(Fmh);
  OKflag = true;

  JG = std::make_unique<TJGdata>();
  // A missing or unreadable file leaves the data set empty; no message.
  const std::filesystem::path exchangeFile = ExeDir / PathFromText(kExchangeFileName);
  std::error_code ec;
  exchangeFileFound_ = std::filesystem::is_regular_file(exchangeFile, ec);
  try {
    JG->OpenTempFile(exchangeFile, nullptr, ExchangeFileByteLimit(Model3D->enLimit));
  } catch (const std::bad_alloc&) {
    readOutOfMemory_ = true;
  }
  converter_ = std::make_unique<TConverter>(*JG, *Model3D);
  tally_.Watch(*converter_, *JG);
  converter_->OnProgress = [this](const TConvertProgress& p) {
    window_.Progress(p.entitiesDone, p.entities);
  };
  scl = JG->DrawingScale();
  window_.SetScaleCaption(ScaleCaption(scl));
  Make3DData();

  // Both checks report, so a window without a surface says so twice.
  if (!window_.AcquireDeviceContext()) window_.ShowMessage(kNoOpenGLMessage);
  if (!window_.MakeGLCurrent()) window_.ShowMessage(kNoOpenGLMessage);
  window_.RequestRedraw();
}

void TForm1::FormClose() {
  window_.ReleaseGL();
  if (OKflag) {
    Fmx = window_.Left();
    Fmy = window_.Top();
    Fmw = window_.Width();
    Fmh = window_.Height();
    SaveDatFile();
  }
  converter_.reset();
  JG.reset();
}

void TForm1::FormResize() { window_.RequestRedraw(); }

void TForm1::Label1Click() { SetTrackBar(1, kTrackBarRanges[0].initial); }
void TForm1::Label2Click() { SetTrackBar(2, kTrackBarRanges[1].initial); }
void TForm1::Label3Click() { SetTrackBar(3, kTrackBarRanges[2].initial); }

void TForm1::RadioClicked(int32_t which) { SetRadio(which, true); }

void TForm1::RadioButton1Click() {
  Make3DData();
  window_.RequestRedraw();
}

void TForm1::SurfacesClick() {
  // The toolkit ticked the box itself: the form takes the new state.
  surfaces_ = window_.SurfacesChecked();
  Make3DData();
  window_.RequestRedraw();
}

void TForm1::Edit1Exit() { ShowDecimals(); }

int32_t TForm1::Decimals() const { return DecimalsFromText(window_.EditText()); }

int32_t TForm1::ShowDecimals() {
  const int32_t decimals = Decimals();
  const Text shown = IntToText(decimals);
  if (window_.EditText() != shown) window_.SetEditText(shown);
  return decimals;
}

void TForm1::Button3Click() {
  // A part that memory or the budget cut short says why it is not saved.
  if (Model3D->Whole() && Model3D->lnN == 0 && Model3D->f3N == 0 && Model3D->f4N == 0) {
    window_.ShowMessage(kNothingToSaveMessage);
    return;
  }
  if (SomeLayerHidden() && (heldLayers_ & ~hiddenLayers_).none()) {
    window_.ShowMessage(kAllLayersHiddenMessage);
    return;
  }
  // The box shows what the save will write before the dialog opens.
  const int32_t decimals = ShowDecimals();
  const std::filesystem::path last = PathFromText(DAEfile);
  // Until a name with a folder has been chosen, the dialog opens where the
  // drawing came from rather than wherever the process was started.
  const std::filesystem::path folder = last.has_parent_path() ? last.parent_path() : ExeDir;
  const auto chosen = window_.RunSaveDialog(TextFromPath(folder), TextFromPath(last.filename()));
  if (!chosen) return;
  DAEfile = *chosen;
  // The extension decides the output; among the outputs of one extension,
  // the chosen file type does. A name whose extension no output of the
  // model has ("house.stl", or a drawing's "house.svg") gets the chosen
  // type's extension added, as desktop save dialogs do.
  std::optional<OutputFormat> format =
      FormatForExtension(ToUtf8(ExtensionOf(DAEfile)), window_.SaveFormat());
  if (!format || FormatRow(*format).drawing) {
    format = window_.SaveFormat();
    DAEfile += FromUtf8(FormatRow(*format).extension);
  }
  LayerNames names;
  if (JG) names = {JG->LGrpName, JG->LayName};
  const Text decimalsText = IntToText(decimals);
  T3DEntData part;
  const T3DEntData& model = ModelToSave(part);
  SaveResult result;
  {
    const ProgressScope progress(window_, kSavingCaption);
    result = SaveModel(
        *format,
        {.model = model,
         .scale = scl,
         .decimals = decimalsText,
         .names = names,
         .path = PathFromText(DAEfile),
         .input = ExeDir / PathFromText(kExchangeFileName),
         .clock = clock,
         .title = PageTitle(JG ? JG->ZumenFile : Text(), ExeDir / PathFromText(kExchangeFileName)),
         .metres = radio_[0],
         .progress = [this](uint64_t done, uint64_t total) {
           window_.Progress(static_cast<int64_t>(done), static_cast<int64_t>(total));
         }});
  }
  Text message = SaveMessage(result, DAEfile);
  if (result.status == SaveResult::Status::kSaved && FormatRow(*format).decimals) {
    message += u"\n" + DecimalsSavedMessage(decimals);
  }
  if (result.status == SaveResult::Status::kSaved && &model == &part) {
    message += u"\n" + Text(kShownLayersSavedMessage);
  }
  if (!message.empty()) window_.ShowMessage(message);
}

const T3DEntData& TForm1::ModelToSave(T3DEntData& part) const {
  if (!SomeLayerHidden()) return *Model3D;
  CopyShownLayers(*Model3D, hiddenLayers_, part);
  return part;
}

void TForm1::LayersButtonClick() { window_.ShowLayersWindow(); }

void TForm1::SetLayerShown(uint8_t key, bool shown) {
  if (hiddenLayers_.test(key) == !shown) return;
  hiddenLayers_.set(key, !shown);
  if (cutZ_) SetSection(cutZ_);  // the cut's marks of the shown layers only
  window_.RequestRedraw();
}

void TForm1::SetAllLayersShown(bool shown) {
  if (shown) {
    hiddenLayers_.reset();
  } else {
    hiddenLayers_.set();
  }
  if (cutZ_) SetSection(cutZ_);
  window_.RequestRedraw();
}

void TForm1::ViewDrag(int32_t dx, int32_t dy) {
  // The model follows the mouse: dragging right turns the eye the other way,
  // dragging down raises it.
  SetTrackBar(3, window_.TrackBarPosition(3) - dx);
  SetTrackBar(2, window_.TrackBarPosition(2) + dy);
}

void TForm1::ViewWheel(int32_t notches) {
  if (notches == 0) return;
  const int32_t old = window_.TrackBarPosition(1);
  // A tenth closer per notch, at least one step, so zooming feels the same
  // near and far.
  auto next = static_cast<int32_t>(std::lround(old * std::pow(0.9, notches)));
  if (next == old) next = old - (notches > 0 ? 1 : -1);
  SetTrackBar(1, next);
}

TViewInput TForm1::ViewInput() {
  TViewInput in;
  in.map = {xcen, ycen, vmax};
  in.hidden = hiddenLayers_;
  in.camera = {window_.TrackBarPosition(1), window_.TrackBarPosition(2),
               window_.TrackBarPosition(3)};
  in.view = camera_;
  in.cutZ = cutZ_;
  marks_.measure = measure_;
  in.marks = &marks_;
  in.width = window_.ClientWidth();
  in.height = window_.ClientHeight();
  if (in.height == 0) {
    window_.SetClientHeight(1);
    in.height = 1;
  }
  return in;
}

const TModelArrays& TForm1::ModelArrays() {
  if (arraysStale_) {
    arraysStale_ = false;
    arrays_ = {};  // the old arrays go before the new ones are made
    // Called from a paint, where nothing may escape: without memory for
    // the arrays the view says so instead of a picture.
    try {
      arrays_ = BuildModelArrays(*Model3D, {xcen, ycen, vmax});
      arraysOutOfMemory_ = false;
    } catch (const std::bad_alloc&) {
      arrays_ = {};
      arraysOutOfMemory_ = true;
    }
    ShowViewText();
  }
  return arrays_;
}

void TForm1::Make3DData() {
  arraysStale_ = true;
  arraysOutOfMemory_ = false;
  if (!converter_) {
    // Before start-up has read the exchange file (a unit chosen by the
    // settings file): nothing to convert yet.
    Model3D->DataInit();
    ListHeldLayers();
    ViewAfterConversion();
    return;
  }
  {
    const ProgressScope progress(window_, kConvertingCaption);
    tally_.Clear();
    converter_->Make3DData(
        scl, {.metres = radio_[0], .surfaces = surfaces_});
  }
  // A repaint during the work may have built the arrays of a part.
  arraysStale_ = true;
  xmin = converter_->xmin;
  ymin = converter_->ymin;
  xmax = converter_->xmax;
  ymax = converter_->ymax;
  xcen = converter_->xcen;
  ycen = converter_->ycen;
  vmax = converter_->vmax;
  ListHeldLayers();
  ShowViewHint();
  if (readOutOfMemory_) Model3D->outOfMemory = true;
  ViewAfterConversion();
  // The model built so far is shown; a save of it is refused (SaveDocument).
  if (Model3D->overBudget) {
    window_.ShowMessage(OverBudgetMessage(Model3D->enLimit) + MostItemsLines(tally_, *JG));
  }
  if (Model3D->outOfMemory) window_.ShowMessage(kOutOfMemoryMessage);
}

void TForm1::ShowViewHint() {
  const double height = ModelHeightMetres(*Model3D, scl);
  window_.SetViewHint(radio_[0] && height > kMillimetreHintHeight
                          ? MillimetreHintText(height)
                          : Text());
}

void TForm1::PlaceFirstStart() {
  const std::optional<TPixelRect> area = window_.WorkArea();
  if (!area) return;
  const TPixelRect r =
      CentredPlace(*area, FirstStartClientSize(),
                   {window_.Width() - window_.ClientWidth(), window_.Height() - window_.ClientHeight()});
  Fmx = r.left;
  Fmy = r.top;
  Fmw = r.width;
  Fmh = r.height;
}

void TForm1::ListHeldLayers() {
  heldLayers_ = LayersHeld(*Model3D);
  LayerNames names;
  if (JG) names = {JG->LGrpName, JG->LayName};
  layers_ = ListLayers(heldLayers_, names);
  window_.LayersChanged();
}

void TForm1::SetRadioShown(int32_t which, bool checked) {
  radio_.at(static_cast<size_t>(which - 1)) = checked;
  window_.SetRadioChecked(which, checked);
}

void TForm1::SetSurfaces(bool on) {
  surfaces_ = on;
  window_.SetSurfacesChecked(on);
}

void TForm1::SetRadio(int32_t which, bool checked) {
  if (!checked) {
    SetRadioShown(which, false);
    return;
  }
  const bool was = radio_[static_cast<size_t>(which - 1)];
  SetRadioShown(which, true);
  SetRadioShown(which == 1 ? 2 : 1, false);
  if (!was) RadioButton1Click();
}

void TForm1::SetTrackBar(int32_t which, int32_t position) {
  const TTrackBarRange& r = kTrackBarRanges[which - 1];
  window_.SetTrackBarPosition(which, std::clamp(position, r.min, r.max));
  window_.RequestRedraw();
}

}  // namespace vilk
