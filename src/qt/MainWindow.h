#pragma once
// The Qt main window: Panel1 with its controls over the top strip of the GL
// view, which fills the client area. It implements the window port for the
// form's flow and forwards its events to it. The window's place and size
// are those of its client area, so a stored place comes back unchanged
// whatever frame the window manager adds.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/Form1.h"
#include "app/PanelControls.h"
#include "app/WindowPort.h"
#include "qt/GLView.h"
#include "qt/LayersWindow.h"

namespace vilk {

// A label with a click event.
class TClickLabel : public QLabel {
 public:
  TClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// A radio button whose check mark only the form sets: a click reports to
// the form, which applies the group rule and raises the unit change.
class TUnitRadio : public QRadioButton {
 public:
  TUnitRadio(const QString& text, QWidget* parent);

 protected:
  void nextCheckState() override {}
};

class TMainWindow : public QWidget, public TWindowPort {
 public:
  explicit TMainWindow(const std::filesystem::path& exePath);
  ~TMainWindow() override;

  // Seams for tests: when set, these stand in for the modal save dialog and
  // the message box.
  std::function<std::optional<Text>(TextView folder, TextView fileName)> saveDialogHook;
  std::function<void(TextView text)> messageHook;
  std::function<std::optional<Text>(TextView folder, TextView fileName, size_t& type)>
      pictureDialogHook;
  std::function<std::optional<Text>(TextView folder, TextView fileName, size_t& type)>
      drawingDialogHook;

  TForm1& Form() { return form_; }
  TGLView* View() const { return view_; }
  QWidget* Panel1 = nullptr;
  TClickLabel* Label1 = nullptr;
  TClickLabel* Label2 = nullptr;
  TClickLabel* Label3 = nullptr;
  QLabel* Label5 = nullptr;
  std::array<QSlider*, 3> TrackBars{};
  std::array<TUnitRadio*, 2> RadioButtons{};
  QPushButton* Button3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* LayersButton = nullptr;
  TLayersWindow* LayersWindow = nullptr;
  QCheckBox* Surfaces = nullptr;  // 面
  QLabel* ViewHint = nullptr;     // the line over the view
  QWidget* ToolStrip = nullptr;   // the view's tools, under Panel1
  QLineEdit* ViewText = nullptr;  // the view's line of text
  // The control of a row of the panel's table.
  QWidget* Control(PanelControl id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
  }

  // ---- TWindowPort ----
  int32_t Left() const override;
  int32_t Top() const override;
  int32_t Width() const override;
  int32_t Height() const override;
  void SetLeft(int32_t v) override;
  void SetTop(int32_t v) override;
  void SetWidth(int32_t v) override;
  void SetHeight(int32_t v) override;
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  void SetClientHeight(int32_t v) override;
  std::optional<TPixelRect> WorkArea() const override;
  std::vector<TPixelRect> WorkAreas() const override;
  bool AcquireDeviceContext() override;
  bool MakeGLCurrent() override;
  void ReleaseGL() override;
  int32_t TrackBarPosition(int32_t which) const override;
  void SetTrackBarPosition(int32_t which, int32_t position) override;
  bool RadioChecked(int32_t which) const override;
  void SetRadioChecked(int32_t which, bool checked) override;
  bool SurfacesChecked() const override;
  void SetSurfacesChecked(bool checked) override;
  void SetScaleCaption(TextView caption) override;
  Text EditText() const override;
  void SetEditText(TextView text) override;
  void SetViewHint(TextView text) override;
  std::optional<Text> RunSaveDialog(TextView folder, TextView fileName) override;
  OutputFormat SaveFormat() const override { return saveFormat_; }
  void ShowMessage(TextView text) override;
  void RequestRedraw() override;
  void SetViewText(TextView text) override;
  void SetControlChecked(PanelControl id, bool checked) override;
  void SetControlText(PanelControl id, TextView text) override;
  void SectionLevelsChanged() override;
  std::optional<Text> RunDrawingDialog(TextView folder, TextView fileName, size_t& chosenType) override;
  std::optional<Text> RunPictureDialog(TextView folder, TextView fileName,
                                       std::span<const TPictureType> types,
                                       size_t& chosenType) override;
  bool RenderPicture(const TViewInput& in, std::vector<uint8_t>& rgb) override;
  void ShowLayersWindow() override;
  void LayersChanged() override;
  void BeginProgress(TextView caption) override;
  void Progress(int64_t done, int64_t total) override;
  void EndProgress() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void BuildPanel();
  // One control of the panel's table on `strip`, wired to the form.
  QWidget* AddControl(const PanelControlRow& row, QWidget* strip);
  void PlaceViewText();
  // A stored place whose title bar would lie on no screen moves onto the
  // nearest one (see PlaceOnScreen).
  void KeepTitleBarOnScreen();

  TForm1 form_;
  TGLView* view_ = nullptr;
  bool shown_ = false;
  bool closed_ = false;
  bool settingTrackBar_ = false;
  OutputFormat saveFormat_ = OutputFormats().front().id;
  std::unique_ptr<QProgressDialog> progress_;
  std::map<PanelControl, QWidget*> controls_;
};

}  // namespace vilk
