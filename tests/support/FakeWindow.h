/*
 * Implements TWindowPort on plain public fields, so a test sets what the getters and dialogs
 * answer and afterwards reads what the form did. Many calls add a line to `log`, which lets a test
 * compare their order; others only store a value or raise a counter and leave no trace there.
 * Messages and progress have lists of their own. The save, picture and drawing dialogs take their
 * answers from one shared queue.
 */
#pragma once
// A window without a display for driving TForm1: keeps the controls' state
// and logs every call that changes something, in order.
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowPort.h"

namespace vilk::test {

class FakeWindow : public TWindowPort {
 public:
  int32_t Left() const override { return left; }
  int32_t Top() const override { return top; }
  int32_t Width() const override { return width; }
  int32_t Height() const override { return height; }
  // Logged even when v equals the value already held, so the log shows calls, not differences.
  void SetLeft(int32_t v) override { left = v, Log("left=" + std::to_string(v)); }
  void SetTop(int32_t v) override { top = v, Log("top=" + std::to_string(v)); }
  void SetWidth(int32_t v) override { width = v, Log("width=" + std::to_string(v)); }
  void SetHeight(int32_t v) override { height = v, Log("height=" + std::to_string(v)); }
  int32_t ClientWidth() const override { return clientWidth; }
  int32_t ClientHeight() const override { return clientHeight; }
  // Leaves `height` alone: the outer and the client size are independent here, and a test that
  // needs both to agree must set both.
  void SetClientHeight(int32_t v) override { clientHeight = v, Log("clientHeight=" + std::to_string(v)); }
  std::optional<TPixelRect> WorkArea() const override { return workArea; }
  std::vector<TPixelRect> WorkAreas() const override {
    // A list set by the test wins; otherwise the base class decides.
    if (!workAreas.empty()) return workAreas;
    return TWindowPort::WorkAreas();
  }

  // The attempt is logged before the answer is given, so a refused one shows up too.
  bool AcquireDeviceContext() override { return Log("dc"), hasDeviceContext; }
  bool MakeGLCurrent() override { return Log("glcurrent"), glWorks; }
  void ReleaseGL() override { Log("releasegl"); }

  // `which` counts from 1 to 3; at() throws std::out_of_range for anything else.
  int32_t TrackBarPosition(int32_t which) const override { return trackBars.at(which - 1); }
  void SetTrackBarPosition(int32_t which, int32_t p) override {
    trackBars.at(which - 1) = p;
    Log("trackbar" + std::to_string(which) + "=" + std::to_string(p));
  }
  bool RadioChecked(int32_t which) const override { return radios.at(which - 1); }
  void SetRadioChecked(int32_t which, bool c) override {
    // Checking one button does not clear the other, so both can read true until the caller clears
    // one.
    radios.at(which - 1) = c;
    Log("radio" + std::to_string(which) + "=" + (c ? "1" : "0"));
  }
  bool SurfacesChecked() const override { return surfaces; }
  void SetSurfacesChecked(bool c) override { surfaces = c; }
  void SetScaleCaption(TextView c) override { caption = Text(c), Log("caption=" + ToUtf8(c)); }
  Text EditText() const override { return edit; }
  void SetEditText(TextView t) override { edit = Text(t); }
  void SetViewHint(TextView t) override { viewHint = Text(t); }

  std::optional<Text> RunSaveDialog(TextView folder, TextView fileName) override {
    dialogFolder = Text(folder);
    dialogName = Text(fileName);
    Log("dialog");
    // An empty queue acts like a cancelled dialog. The folder and name offered are already stored
    // by then, so a test can inspect them either way.
    if (dialogAnswers.empty()) return std::nullopt;
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
  }
  OutputFormat SaveFormat() const override { return saveFormat; }
  void ShowMessage(TextView t) override { messages.emplace_back(t), Log("message"); }
  void RequestRedraw() override { ++redraws, Log("redraw"); }
  void ShowLayersWindow() override { Log("layerswindow"); }
  // Counted, not logged: every conversion lists the layers anew.
  void LayersChanged() override { ++layerLists; }
  // The view's tools: their state is kept, not logged.
  void SetViewText(TextView t) override { viewText = Text(t); }
  void SetControlChecked(PanelControl id, bool c) override { checked[id] = c; }
  void SetControlText(PanelControl id, TextView t) override { controlTexts[id] = Text(t); }
  void SectionLevelsChanged() override { ++levelLists; }
  std::optional<Text> RunPictureDialog(TextView folder, TextView fileName,
                                       std::span<const TPictureType> types, size_t& chosen) override {
    dialogFolder = Text(folder);
    dialogName = Text(fileName);
    // Copied, because the span only views the caller's array.
    pictureTypes.assign(types.begin(), types.end());
    // Written before the answer is known, so `chosen` changes even when the dialog is cancelled.
    chosen = pictureType;
    Log("picturedialog");
    if (dialogAnswers.empty()) return std::nullopt;
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
  }
  std::optional<Text> RunDrawingDialog(TextView folder, TextView fileName, size_t& chosen) override {
    dialogFolder = Text(folder);
    dialogName = Text(fileName);
    chosen = drawingType;
    Log("drawingdialog");
    if (dialogAnswers.empty()) return std::nullopt;
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
  }
  // Kept apart from `log`, so the order between progress and other calls is not recorded. A run
  // reads "begin CAPTION", "3/10", "end".
  void BeginProgress(TextView c) override { progress.push_back("begin " + ToUtf8(c)); }
  void Progress(int64_t done, int64_t total) override {
    progress.push_back(std::to_string(done) + "/" + std::to_string(total));
  }
  void EndProgress() override { progress.push_back("end"); }

  void Log(std::string s) { log.push_back(std::move(s)); }

  int32_t left = 0, top = 0, width = 711, height = 340;
  int32_t clientWidth = 711, clientHeight = 308;
  bool hasDeviceContext = true, glWorks = true;
  std::array<int32_t, 3> trackBars = {20, 0, -45};
  std::array<bool, 2> radios = {true, false};  // default: metres
  bool surfaces = false;
  Text caption = u"1/1";
  Text edit = u"5";
  Text viewHint;
  std::optional<TPixelRect> workArea;  // unknown unless a test sets one
  std::vector<TPixelRect> workAreas;   // every screen's; else the one above
  Text dialogFolder, dialogName;
  // Used up in the order the dialogs open, whichever kind they are. With a name and then nullopt
  // queued, the first dialog returns the name, the second is cancelled, and a third finds the
  // queue empty and is cancelled as well.
  std::deque<std::optional<Text>> dialogAnswers;  // nullopt: cancelled
  OutputFormat saveFormat = OutputFormat::kDae;   // the file type chosen with them
  size_t drawingType = 0;                         // the drawing dialog's type chosen
  std::vector<Text> messages;
  std::vector<std::string> progress;  // begin CAPTION, done/total ..., end
  int redraws = 0;
  int layerLists = 0;
  Text viewText;
  // Holds only the controls that were set at least once; a missing entry means no call came for
  // it, which differs from false.
  std::map<PanelControl, bool> checked;
  std::map<PanelControl, Text> controlTexts;
  int levelLists = 0;
  size_t pictureType = 0;  // the picture dialog's file type chosen
  std::vector<TPictureType> pictureTypes;
  // Entries have the form "left=5", "radio2=1" or a bare word such as "redraw"; tests that compare
  // them depend on these exact strings.
  std::vector<std::string> log;
};

}  // namespace vilk::test
