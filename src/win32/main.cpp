// vilk25d.exe: the viewer the CAD host starts as an external program. It
// shows the drawing handed over in JWC_TEMP.TXT beside the executable and
// saves it as COLLADA.
#include <windows.h>

#include <commctrl.h>

#include "platform/Platform.h"
#include "win32/MainWindow.h"

namespace {

// The application's message loop with its idle event: every time the
// queue has been emptied the window may draw a frame, then the loop waits
// for the next message unless another frame is due.
int RunMessageLoop(vilk::TWin32Window& window) {
  MSG msg;
  for (;;) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      if (window.HandleMnemonic(msg) || window.HandleToolWindowMessage(msg) ||
          window.HandleToolKey(msg)) {
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!window.AppIdle()) WaitMessage();
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES;
  InitCommonControlsEx(&icc);

  vilk::TWin32Window window(instance, vilk::platform::ExecutablePath());
  if (window.Handle() == nullptr) return 1;
  window.Show(showCommand);
  return RunMessageLoop(window);
}
