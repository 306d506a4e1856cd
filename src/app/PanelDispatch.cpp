// What each control of the panel's table calls.
#include "app/Form1.h"
#include "app/PanelControls.h"
#include "util/MyFunc.h"

namespace vilk {

void TForm1::PanelClick(PanelControl id) {
  switch (id) {
    case PanelControl::kLabel1:
      Label1Click();
      break;
    case PanelControl::kLabel2:
      Label2Click();
      break;
    case PanelControl::kLabel3:
      Label3Click();
      break;
    case PanelControl::kRadioButton1:
    case PanelControl::kRadioButton2:
      RadioClicked(ControlRow(id).index);
      break;
    case PanelControl::kButton3:
      Button3Click();
      break;
    case PanelControl::kLayersButton:
      LayersButtonClick();
      break;
    case PanelControl::kSurfaces:
      SurfacesClick();
      break;
    case PanelControl::kFitButton:
      FitView();
      break;
    case PanelControl::kDesignViewButton:
      ShowDesignView();
      break;
    case PanelControl::kPlanButton:
      ShowNamedView(TNamedView::Plan);
      break;
    case PanelControl::kSouthButton:
      ShowNamedView(TNamedView::South);
      break;
    case PanelControl::kNorthButton:
      ShowNamedView(TNamedView::North);
      break;
    case PanelControl::kEastButton:
      ShowNamedView(TNamedView::East);
      break;
    case PanelControl::kWestButton:
      ShowNamedView(TNamedView::West);
      break;
    case PanelControl::kIsoButton:
      ShowNamedView(TNamedView::Isometric);
      break;
    case PanelControl::kMeasureButton:
      MeasureClick();
      break;
    case PanelControl::kPictureButton:
      PictureSaveClick();
      break;
    case PanelControl::kDrawingButton:
      DrawingSaveClick();
      break;
    case PanelControl::kSectionButton:
      SectionClick();
      break;
    default:
      break;
  }
}

void TForm1::PanelTextChanged(PanelControl id, TextView text) {
  // Edit1 is read when a save needs it. The section's height is typed in
  // metres at full size; a text that is no number leaves the cut where it is.
  if (id != PanelControl::kSectionEdit || scl <= 0) return;
  const Text t = StripSpaces(Text(text));
  if (t.empty()) return;
  const double metres = TextToReal(t);
  // TextToReal reads what is no number as 0: only a written 0 is one.
  if (metres == 0 && t.find_first_not_of(u"+-0.") != Text::npos) return;
  SetSection(metres * 1000 / scl);
}

void TForm1::PanelEditExit(PanelControl id) {
  if (id == PanelControl::kEdit1) Edit1Exit();
}

void TForm1::TrackBarChanged(int32_t which) {
  static_cast<void>(which);
  // Moving a bar is turning the design's camera: the view goes back to it.
  if (camera_) {
    camera_.reset();
    named_.reset();
    ShowToolState();
  }
  window_.RequestRedraw();
}

void TForm1::KeyPressed(char16_t key) {
  if (key == kEscapeKey) {
    if (tool_ == ViewTool::kMeasure) MeasureClick();
    return;
  }
  if (const std::optional<PanelControl> id = ControlOfKey(key)) PanelClick(*id);
}

}  // namespace vilk
