#pragma once
// The Win32 layers tool window (画層): a list with a box per layer that
// holds items, each under a row for its layer group (whose box sets all
// its layers), and "show all" / "hide all". Owned by the main window, so it
// stays above it and open while the model is turned; Esc or the close box
// hides it; Tab and the arrow keys and Space work it from the keyboard.
#include <windows.h>

#include "app/Form1.h"

namespace vilk {

class TWin32LayersWindow {
 public:
  explicit TWin32LayersWindow(TForm1& form) : form_(form) {}
  ~TWin32LayersWindow();
  TWin32LayersWindow(const TWin32LayersWindow&) = delete;
  TWin32LayersWindow& operator=(const TWin32LayersWindow&) = delete;

  // Created hidden on first use; shown beside `owner` (on the screen), or brought forward.
  void Show(HINSTANCE instance, HWND owner, HFONT font);
  // Lists form.Layers() anew when shown.
  void LayersChanged();
  // Tab, Esc and the buttons' keys in the window; true when handled.
  bool HandleDialogMessage(MSG& msg);
  HWND Handle() const { return hwnd_; }
  HWND List() const { return list_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
  void Create(HINSTANCE instance, HWND owner, HFONT font);
  void Refill();
  // The boxes as the form's choice has it; group rows checked when all
  // their layers are shown.
  void SyncBoxes();
  void BoxChanged(int row, bool checked);
  void Layout();
  // Where the window goes when shown: beside `owner`, whole on its screen.
  POINT PlaceBeside(HWND owner) const;

  TForm1& form_;
  HWND hwnd_ = nullptr;
  HWND list_ = nullptr;
  HWND showAll_ = nullptr;
  HWND hideAll_ = nullptr;
  bool filling_ = false;
};

}  // namespace vilk
