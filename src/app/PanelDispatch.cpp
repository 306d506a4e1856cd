// What each control of the panel's table calls.
#include "app/Form1.h"
#include "app/PanelControls.h"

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
    default:
      break;
  }
}

void TForm1::PanelTextChanged(PanelControl id, TextView text) {
  // Edit1 is read when a save needs it.
  static_cast<void>(id);
  static_cast<void>(text);
}

void TForm1::PanelEditExit(PanelControl id) {
  if (id == PanelControl::kEdit1) Edit1Exit();
}

void TForm1::TrackBarChanged(int32_t which) {
  static_cast<void>(which);
  window_.RequestRedraw();
}

}  // namespace vilk
