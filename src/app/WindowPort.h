#pragma once
// What the window flow needs of a window toolkit, and nothing more: the Qt
// and the Win32 front ends implement it, tests implement it with a fake. Controls keep
// their designer names through the index arguments (TrackBar1..3,
// RadioButton1..2). Setting a control here raises none of the flow's events;
// the flow raises them itself where a change must fire them.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/WindowPlace.h"
#include "export/OutputFormat.h"
#include "util/Text.h"
#include "view/Renderer.h"

namespace vilk {

enum class PanelControl : uint8_t;  // app/PanelControls.h

// A file type of the picture save's dialog: its label and the picture's
// width (0: the view's own size).
struct TPictureType {
  std::u16string_view label;
  int32_t width;
};

class TWindowPort {
 public:
  virtual ~TWindowPort() = default;

  // The main window's place: left and top of its frame on the screen, width
  // and height in pixels (read back exactly as set).
  virtual int32_t Left() const = 0;
  virtual int32_t Top() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual void SetLeft(int32_t v) = 0;
  virtual void SetTop(int32_t v) = 0;
  virtual void SetWidth(int32_t v) = 0;
  virtual void SetHeight(int32_t v) = 0;
  // The whole client area, the strip under the control panel included.
  virtual int32_t ClientWidth() const = 0;
  virtual int32_t ClientHeight() const = 0;
  virtual void SetClientHeight(int32_t v) = 0;
  // The work area (the screen less its task bars) of the screen the window
  // opens on, in the coordinates of Left() and Top(); nothing when unknown.
  virtual std::optional<TPixelRect> WorkArea() const { return std::nullopt; }
  // The work areas of every screen, in the same coordinates; by default the
  // one WorkArea gives.
  virtual std::vector<TPixelRect> WorkAreas() const {
    const std::optional<TPixelRect> a = WorkArea();
    return a ? std::vector<TPixelRect>{*a} : std::vector<TPixelRect>{};
  }

  // OpenGL surface of the client area: whether the window has a surface to
  // draw on (a device context), and whether a rendering context could be
  // created on it and made current. ReleaseGL gives both back.
  virtual bool AcquireDeviceContext() = 0;
  virtual bool MakeGLCurrent() = 0;
  virtual void ReleaseGL() = 0;

  // which: 1 to 3. The toolkit keeps positions within each bar's range.
  virtual int32_t TrackBarPosition(int32_t which) const = 0;
  virtual void SetTrackBarPosition(int32_t which, int32_t position) = 0;
  // which: 1 or 2. Plain check marks: the flow applies the group rule.
  virtual bool RadioChecked(int32_t which) const = 0;
  virtual void SetRadioChecked(int32_t which, bool checked) = 0;
  // The surfaces check box (面); the toolkit ticks it on a click itself.
  virtual bool SurfacesChecked() const = 0;
  virtual void SetSurfacesChecked(bool checked) = 0;
  virtual void SetScaleCaption(TextView caption) = 0;  // Label5
  virtual Text EditText() const = 0;                   // Edit1
  virtual void SetEditText(TextView text) = 0;
  // One line shown over the view's top left (the empty text: none), for
  // what the picture itself cannot say.
  virtual void SetViewHint(TextView text) { (void)text; }

  // SaveDialog1 run modally, opening in `folder` with `fileName` filled in.
  // Its file types are the rows of ModelOutputs() in order, each shown as
  // its label and extension ("Collada File (*.dae)"). The chosen full path
  // (with the chosen type's extension added to a name typed without one),
  // or nothing when cancelled.
  virtual std::optional<Text> RunSaveDialog(TextView folder, TextView fileName) = 0;
  // The output whose file type was chosen in the last RunSaveDialog that
  // returned a path; the first row for a front end that offers only that.
  virtual OutputFormat SaveFormat() const { return OutputFormats().front().id; }
  // A message box with one text and an OK button.
  virtual void ShowMessage(TextView text) = 0;
  // The view is to be drawn again soon (coalesced; never drawn at once).
  virtual void RequestRedraw() = 0;

  // The layers tool window (画層): shown beside the main window, or brought
  // forward; it lists TForm1::Layers() and sets them with SetLayerShown.
  // LayersChanged: the list changed (a conversion), an open one lists anew.
  virtual void ShowLayersWindow() {}
  virtual void LayersChanged() {}

  // ---- the view's tools ----
  // One line of text over the view, selectable so that it can be copied;
  // empty: none.
  virtual void SetViewText(TextView text) { (void)text; }
  // A tool's button shows whether its tool or view is on.
  virtual void SetControlChecked(PanelControl id, bool checked) { (void)id, (void)checked; }
  // An edit of the tool strip shows what the form set (raising no event).
  virtual void SetControlText(PanelControl id, TextView text) { (void)id, (void)text; }
  // TForm1::SectionLevels() changed: the level buttons are made anew.
  virtual void SectionLevelsChanged() {}
  // The picture save's dialog, like SaveDialog1 with `types` as its file
  // types (extension ".png"): the chosen path and the type's index, or
  // nothing when cancelled.
  virtual std::optional<Text> RunPictureDialog(TextView folder, TextView fileName,
                                               std::span<const TPictureType> types,
                                               size_t& chosenType) {
    (void)folder, (void)fileName, (void)types, (void)chosenType;
    return std::nullopt;
  }
  // The drawing save's dialog, like SaveDialog1 with the rows of
  // DrawingOutputs() as its file types: the chosen path (with the chosen
  // type's extension added to a name typed without one) and the type's
  // index, or nothing when cancelled.
  virtual std::optional<Text> RunDrawingDialog(TextView folder, TextView fileName,
                                               size_t& chosenType) {
    (void)folder, (void)fileName, (void)chosenType;
    return std::nullopt;
  }
  // Draws `in` (its width and height the picture's) off-screen in the
  // view's context and reads it back: rows from the top, RGB, 3 bytes a
  // pixel. False when the context cannot draw off-screen at that size.
  virtual bool RenderPicture(const TViewInput& in, std::vector<uint8_t>& rgb) {
    (void)in, (void)rgb;
    return false;
  }

  // Long work on the window's thread (a conversion, a save): BeginProgress
  // before it, Progress(done, total) as it goes, EndProgress after it. A
  // toolkit shows a progress dialog with `caption` once the work has taken
  // about half a second and, while it is up, repaints the window (which
  // takes no input) at each Progress call. Doing nothing is allowed.
  virtual void BeginProgress(TextView caption) { (void)caption; }
  virtual void Progress(int64_t done, int64_t total) { (void)done, (void)total; }
  virtual void EndProgress() {}
};

}  // namespace vilk
