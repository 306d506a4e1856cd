#pragma once
// The Win32 main window: Panel1 with native controls (comctl32 track bars,
// radio buttons, a push button, a two-character edit, labels) and the tool
// strip across the top of the client area; the WGL view is a popup window
// of its own laid over the rest of it (see PlaceView). It implements the window port for
// the form's flow and forwards its events to it. Left, top, width and
// height are those of the window's frame, as the host's users know them
// from the settings file.
#include <windows.h>

#include <array>
#include <filesystem>
#include <vector>

#include "app/Form1.h"
#include "app/PanelControls.h"
#include "app/PanelLayout.h"
#include "app/WindowPort.h"
#include "camera/Scene.h"
#include "win32/GLSurface.h"
#include "win32/LayersWindow.h"

namespace vilk {

class TWin32Window : public TWindowPort {
 public:
  // Registers the window classes and creates the (hidden) window and its
  // controls. Check Handle() for success.
  TWin32Window(HINSTANCE instance, const std::filesystem::path& exePath);
  ~TWin32Window() override;
  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  HWND Handle() const { return hwnd_; }
  TForm1& Form() { return form_; }

  // Raises FormShow once and shows the window.
  void Show(int showCommand);
  // The idle turn: draws and presents a frame when something changed since
  // the last one. True while another frame is due at once, so the loop
  // should not wait; one frame is the whole picture, so none is.
  bool AppIdle();
  // Alt+S presses Button3 (Alt+L the layers button) wherever the focus is in the window; true when
  // the message was that key and has been handled.
  bool HandleMnemonic(const MSG& msg);
  // A tool's key (the panel's table) or Esc over the window, outside an
  // edit; true when handled.
  bool HandleToolKey(const MSG& msg);
  // Keys of the layers tool window (Tab, Esc); true when handled.
  bool HandleToolWindowMessage(MSG& msg) { return layers_.HandleDialogMessage(msg); }
  TWin32LayersWindow& LayersWindow() { return layers_; }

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
  void ShowLayersWindow() override { layers_.Show(instance_, hwnd_, font_); }
  void LayersChanged() override { layers_.LayersChanged(); }
  void BeginProgress(TextView caption) override;
  void Progress(int64_t done, int64_t total) override;
  void EndProgress() override;

 private:
  static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK ViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMain(UINT msg, WPARAM wp, LPARAM lp);
  // Messages the panel's controls send to their parent.
  bool OnControl(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // The view window's messages: painting and dragging.
  bool OnView(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

  void BuildPanel();
  // One control of the panel's table on `strip` (its id the row's place).
  HWND AddControl(const PanelControlRow& row, HWND strip);
  HWND AddControl(HWND strip, const wchar_t* cls, TextView text, DWORD style, const TControlRect& r,
                  int id);
  void FitLabel(HWND label);
  void PlaceView();  // the view over the client area under the strips
  void PlaceToolStrip();  // the tool strip and the view's text, after a resize
  HWND ControlOf(PanelControl id) const;
  RECT Frame() const;
  // A stored place whose title bar would lie on no screen moves onto the
  // nearest one (see PlaceOnScreen).
  void KeepTitleBarOnScreen();
  void MoveFrame(int32_t left, int32_t top, int32_t width, int32_t height);

  TForm1 form_;
  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HWND view_ = nullptr;  // the OpenGL view, under the strips
  HWND panel_ = nullptr;
  HWND viewHint_ = nullptr;  // the line over the view
  HWND toolStrip_ = nullptr;
  HWND viewText_ = nullptr;
  std::vector<HWND> controls_;      // per row of the panel's table (null: none)
  std::vector<HWND> levelButtons_;  // the section's levels
  std::array<HWND, 3> trackBars_{};
  std::array<HWND, 2> radios_{};
  HWND label5_ = nullptr;
  HWND button3_ = nullptr;
  HWND layersButton_ = nullptr;
  HWND surfaces_ = nullptr;  // the 面 check box
  HWND edit1_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH panelBrush_ = nullptr;
  HBRUSH hintBrush_ = nullptr;
  TGLSurface gl_;
  TWin32LayersWindow layers_{form_};

  bool shown_ = false;
  bool closed_ = false;
  bool settingEdit_ = false;
  OutputFormat saveFormat_ = OutputFormats().front().id;
  bool redrawPending_ = true;
  // The progress window of the work under way: its caption, when the work
  // began (GetTickCount64), the window once shown and its last position.
  Text progressCaption_;
  ULONGLONG progressStart_ = 0;
  HWND progress_ = nullptr;
  int progressPermille_ = -1;
  bool inProgress_ = false;
};

}  // namespace vilk
