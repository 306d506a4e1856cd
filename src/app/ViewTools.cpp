// TForm1's view: the camera the tools make, measuring, the section, the
// picture save and the view's line of text.
#include <algorithm>
#include <cmath>

#include "app/Form1.h"
#include "app/PanelControls.h"
#include "app/Paths.h"
#include "app/PictureFile.h"
#include "app/SaveMessages.h"
#include "app/ProgressScope.h"
#include "export/ModelBounds.h"
#include "util/Constants.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// A corner this close to the pointer (pixels) is taken exactly.
constexpr double kSnapPixels = 6;
// 全体表示 leaves this part of the view free on each side.
constexpr double kFitMargin = 0.05;
// Pictures wider than the window: "at least 4000 pixels wide".
constexpr TPictureType kPictureTypes[] = {
    {u"PNG 画像（ウィンドウの大きさ）", 0},
    {u"PNG 画像（幅 4000 ピクセル）", 4000},
    {u"PNG 画像（幅 8000 ピクセル）", 8000},
};

// The vertical field of the design's camera, which its panned and zoomed
// perspective keeps.
constexpr double kPerspectiveFovy = 60;

// Metres at full size, as the view's text shows them.
Text Metres(double modelUnits, double scl) { return FormatFixed(3, modelUnits * scl * 0.001); }

}  // namespace

TViewport TForm1::Viewport() {
  return {window_.ClientWidth(), std::max(window_.ClientHeight(), 1)};
}

TViewCamera TForm1::ViewCamera() {
  if (camera_) return *camera_;
  return TViewCamera::Design({xcen, ycen, vmax},
                             {window_.TrackBarPosition(1), window_.TrackBarPosition(2),
                              window_.TrackBarPosition(3)});
}

bool TForm1::LeftDragTurns() const { return !named_; }

void TForm1::ViewTurn(int32_t dx, int32_t dy) {
  if (!camera_ || camera_->kind() != TViewCamera::Kind::Perspective) {
    ViewDrag(dx, dy);  // the design's camera: its bars
    return;
  }
  // The design's camera panned or zoomed: the eye circles the point the
  // view looks at as the bars would turn it, a degree a pixel across
  // (dragging right turns the eye the other way) and half a degree a pixel
  // up or down, never over the top.
  const TViewport vp = Viewport();
  const double ppu = camera_->PixelsPerUnit(vp);
  if (!(ppu > 0)) return;
  const T3DPoint target = camera_->Centre();
  const T3DPoint forward = camera_->Frame().forward;
  const double distance = vp.height / (2 * ppu * std::tan(kPerspectiveFovy * kPi / 360));
  const double ox = -forward.x * distance, oy = -forward.y * distance, oz = -forward.z * distance;
  const double azimuth = std::atan2(oy, ox) - dx * kPi / 180;
  const double level = std::hypot(ox, oy);
  const double elevation =
      std::clamp(std::atan2(oz, level) + dy * kPi / 360, -89 * kPi / 180, 89 * kPi / 180);
  const T3DPoint eye{target.x + distance * std::cos(elevation) * std::cos(azimuth),
                     target.y + distance * std::cos(elevation) * std::sin(azimuth),
                     target.z + distance * std::sin(elevation)};
  camera_ = TViewCamera::Perspective({xcen, ycen, vmax}, eye, target, kPerspectiveFovy);
  window_.RequestRedraw();
}

void TForm1::ViewPan(int32_t dx, int32_t dy) {
  if (!TSceneMap{xcen, ycen, vmax}.Usable()) return;
  TViewCamera c = ViewCamera();
  c.Pan(dx, dy, Viewport());
  camera_ = c;
  window_.RequestRedraw();
}

void TForm1::ViewZoomAt(int32_t x, int32_t y, int32_t notches) {
  if (notches == 0 || !TSceneMap{xcen, ycen, vmax}.Usable()) return;
  const TViewport vp = Viewport();
  // Over the centre of the design's own camera its own zoom keeps it.
  if (!camera_ && std::abs(2 * x - vp.width) <= 2 && std::abs(2 * y - vp.height) <= 2) {
    ViewWheel(notches);
    return;
  }
  TViewCamera c = ViewCamera();
  // A tenth closer per notch, as the design's zoom.
  c.ZoomAt(x + 0.5, y + 0.5, std::pow(1 / 0.9, notches), vp);
  camera_ = c;
  window_.RequestRedraw();
}

void TForm1::FitView() {
  const Bounds b = ModelBounds(*Model3D);
  if (b.Empty() || !TSceneMap{xcen, ycen, vmax}.Usable()) return;
  TViewCamera c = ViewCamera();
  c.Fit(b.lo, b.hi, Viewport(), kFitMargin);
  camera_ = c;
  window_.RequestRedraw();
}

void TForm1::ShowNamedView(TNamedView view) {
  if (!TSceneMap{xcen, ycen, vmax}.Usable()) return;
  camera_ = TViewCamera::Named({xcen, ycen, vmax}, view);
  named_ = view;
  ShowToolState();
  window_.RequestRedraw();
}

void TForm1::ShowDesignView() {
  // The bars never moved while another view was shown: the design's
  // picture comes back as it was.
  camera_.reset();
  named_.reset();
  ShowToolState();
  window_.RequestRedraw();
}

void TForm1::MeasureClick() {
  tool_ = tool_ == ViewTool::kMeasure ? ViewTool::kNone : ViewTool::kMeasure;
  measure_.clear();
  ShowToolState();
  ShowViewText();
  window_.RequestRedraw();
}

void TForm1::ViewClick(int32_t x, int32_t y) {
  if (tool_ != ViewTool::kMeasure || !TSceneMap{xcen, ycen, vmax}.Usable()) return;
  const std::optional<TPick> pick =
      PickPoint(*Model3D, ShownPart(), ViewCamera(), Viewport(), x + 0.5, y + 0.5, kSnapPixels);
  if (!pick) return;
  // A third click starts the next measure.
  if (measure_.size() == 2) measure_.clear();
  measure_.push_back(pick->point);
  ShowViewText();
  window_.RequestRedraw();
}

void TForm1::SectionClick() {
  if (cutZ_) {
    SetSection(std::nullopt);
    return;
  }
  // On at the lowest level, or a storey's height above the ground.
  SetSection(levels_.empty() ? CutAboveFloor(scl) : levels_.front().z + CutAboveFloor(scl));
}

void TForm1::SectionLevelClick(size_t i) {
  if (i < levels_.size()) SetSection(levels_[i].z + CutAboveFloor(scl));
}

void TForm1::SetSection(std::optional<double> z) {
  if (z && !std::isfinite(*z)) return;
  cutZ_ = z;
  marks_ = {};
  if (cutZ_) {
    const TSectionMarks m = SectionMarks(*Model3D, hiddenLayers_, *cutZ_);
    marks_.cutSegments = m.segments;
    marks_.cutPoints = m.points;
    window_.SetControlText(PanelControl::kSectionEdit, FormatFixed(3, *cutZ_ * scl * 0.001));
  } else {
    window_.SetControlText(PanelControl::kSectionEdit, u"");
  }
  ShowToolState();
  window_.RequestRedraw();
}

void TForm1::PictureSaveClick() {
  const TViewport vp = Viewport();
  const std::filesystem::path last = PathFromText(pictureFile_);
  const std::filesystem::path folder = last.has_parent_path() ? last.parent_path() : ExeDir;
  size_t type = 0;
  const auto chosen = window_.RunPictureDialog(TextFromPath(folder), TextFromPath(last.filename()),
                                               kPictureTypes, type);
  if (!chosen) return;
  pictureFile_ = *chosen;
  TViewInput in = ViewInput();
  const int32_t width = type < std::size(kPictureTypes) ? kPictureTypes[type].width : 0;
  if (width > 0) {
    // The same picture, larger: the view's shape at the chosen width.
    in.width = width;
    in.height = std::max<int32_t>(1, static_cast<int32_t>(std::lround(
                                         static_cast<double>(width) * vp.height / std::max(vp.width, 1))));
  }
  std::vector<uint8_t> rgb;
  SaveResult result;
  {
    const ProgressScope progress(window_, kSavingCaption);
    if (!window_.RenderPicture(in, rgb)) rgb.clear();
    result = SavePng(PathFromText(pictureFile_), in.width, in.height, rgb);
  }
  window_.ShowMessage(SaveMessage(result, pictureFile_));
}

void TForm1::ViewAfterConversion() {
  const TSceneMap map{xcen, ycen, vmax};
  // A new extent (another drawing) makes the tools' camera meaningless;
  // a unit change keeps the plan's extent and the view.
  if (camera_ && !(camera_->map().xcen == map.xcen && camera_->map().ycen == map.ycen &&
                   camera_->map().vmax == map.vmax)) {
    if (named_ && map.Usable()) {
      camera_ = TViewCamera::Named(map, *named_);
    } else {
      camera_.reset();
      named_.reset();
    }
  }
  levels_.clear();
  if (JG && scl >= 1e-10) {
    const double f = (radio_[0] ? 1000 : 1) / scl;
    levels_ = vilk::SectionLevels(*JG, f);
  }
  window_.SectionLevelsChanged();
  ShowToolState();
  measure_.clear();
  if (cutZ_) {
    SetSection(cutZ_);
  }
  ShowViewText();
}

void TForm1::ShowViewText() {
  Text text;
  if (!exchangeFileFound_) {
    text = kNoExchangeFileText;
  } else if (Model3D->enN == 0) {
    text = kNothingConvertedText;
  } else if (arraysOutOfMemory_) {
    text = kViewOutOfMemoryText;
  } else if (tool_ == ViewTool::kMeasure && measure_.size() == 2) {
    const T3DPoint &a = measure_[0], &b = measure_[1];
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    text = u"距離 " + Metres(std::sqrt(dx * dx + dy * dy + dz * dz), scl) + u" m　X " +
           Metres(dx, scl) + u"　Y " + Metres(dy, scl) + u"　Z " + Metres(dz, scl);
  } else if (tool_ == ViewTool::kMeasure) {
    text = measure_.empty() ? u"計測: 1 点目をクリック（Esc で終了）" : u"計測: 2 点目をクリック";
  }
  if (text == viewText_) return;
  viewText_ = text;
  window_.SetViewText(viewText_);
}

void TForm1::ShowToolState() {
  const struct {
    PanelControl id;
    bool on;
  } states[] = {
      {PanelControl::kDesignViewButton, !named_},
      {PanelControl::kPlanButton, named_ == TNamedView::Plan},
      {PanelControl::kSouthButton, named_ == TNamedView::South},
      {PanelControl::kNorthButton, named_ == TNamedView::North},
      {PanelControl::kEastButton, named_ == TNamedView::East},
      {PanelControl::kWestButton, named_ == TNamedView::West},
      {PanelControl::kIsoButton, named_ == TNamedView::Isometric},
      {PanelControl::kMeasureButton, tool_ == ViewTool::kMeasure},
      {PanelControl::kSectionButton, cutZ_.has_value()},
  };
  for (const auto& s : states) window_.SetControlChecked(s.id, s.on);
}

}  // namespace vilk
