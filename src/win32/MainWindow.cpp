#include "win32/MainWindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/PanelControls.h"
#include "app/PanelLayout.h"
#include "app/WindowPlace.h"
#include "view/OffscreenPicture.h"
#include "view/Renderer.h"

namespace vilk {

namespace {

constexpr wchar_t kMainClass[] = L"Vilk25dMainWindow";
constexpr wchar_t kPanelClass[] = L"Vilk25dPanel";
constexpr wchar_t kViewClass[] = L"Vilk25dView";
// The view window's top in the client area: under the two strips.
constexpr int kViewTop = kPanelHeight + kToolStripHeight;
constexpr COLORREF kMoneyGreen = RGB(kPanelColour.r, kPanelColour.g, kPanelColour.b);
constexpr COLORREF kHintColour = RGB(255, 255, 225);  // a tool tip's

// A control's child-window id: its row's place in the panel's table.
constexpr int kFirstControlId = 1000;
int ControlId(const PanelControlRow& row) {
  return kFirstControlId + static_cast<int>(&row - PanelControls().data());
}
const PanelControlRow* RowOfId(int id) {
  const std::span<const PanelControlRow> rows = PanelControls();
  const int i = id - kFirstControlId;
  return i >= 0 && static_cast<size_t>(i) < rows.size() ? &rows[static_cast<size_t>(i)] : nullptr;
}

// Wide and FromWide reinterpret the characters without converting them, which holds only while
// both types have the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

std::wstring Wide(TextView t) { return std::wstring(reinterpret_cast<const wchar_t*>(t.data()), t.size()); }
Text FromWide(const wchar_t* s, size_t n) { return Text(reinterpret_cast<const char16_t*>(s), n); }

// Outputs as a dialog's file types: "label (*.ext)", NUL, "*.ext",
// NUL per row; c_str() adds the NUL that ends the list.
std::wstring SaveFilter(std::span<const OutputFormatRow> rows) {
  std::wstring filter;
  for (const OutputFormatRow& row : rows) {
    const std::wstring ext(row.extension.begin(), row.extension.end());  // ASCII
    filter += Wide(row.label) + L" (*" + ext + L")" + L'\0' + L'*' + ext + L'\0';
  }
  return filter;
}

Text WindowText(HWND h) {
  const int n = GetWindowTextLengthW(h);
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  const int got = GetWindowTextW(h, text.data(), n + 1);
  return FromWide(text.data(), static_cast<size_t>(std::max(got, 0)));
}

PointerButton ButtonOf(UINT msg) {
  switch (msg) {
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return PointerButton::kMiddle;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return PointerButton::kRight;
    default:
      return PointerButton::kLeft;
  }
}

// The level buttons' child-window ids, after the table's.
constexpr int kFirstLevelId = 2000;

// Null before WM_NCCREATE has stored the pointer and after the destructor has cleared it; both
// window procedures then use default handling.
TWin32Window* FromHandle(HWND hwnd) {
  return reinterpret_cast<TWin32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The system's save dialog owned by `owner`: the file types of `filter`
// (label and pattern pairs), the first chosen, `defExt` appended to a bare
// name. The Explorer-style dialog appends the chosen type's extension
// instead when that type is not the first. Gives the path and the chosen
// type counted from 0, nothing when cancelled.
std::optional<std::pair<Text, size_t>> RunFileSaveDialog(HWND owner, TextView folder,
                                                         TextView fileName,
                                                         const std::wstring& filter,
                                                         const std::wstring& defExt,
                                                         size_t types) {
  // Room for the longest path Windows takes.
  std::wstring file(32768, L'\0');
  const std::wstring name = Wide(fileName.substr(0, std::min<size_t>(fileName.size(), file.size() - 1)));
  std::copy(name.begin(), name.end(), file.begin());
  const std::wstring initialDir = Wide(folder);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  ofn.lpstrDefExt = defExt.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST |
              OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&ofn)) return std::nullopt;
  // nFilterIndex counts the file types from 1.
  const size_t chosen = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= types ? ofn.nFilterIndex - 1 : 0;
  return std::pair{FromWide(file.c_str(), std::wcslen(file.c_str())), chosen};
}

// The extension of a row without its dot, for a bare name.
std::wstring DefaultExtension(const OutputFormatRow& row) {
  return std::wstring(row.extension.begin() + 1, row.extension.end());
}

}  // namespace

TWin32Window::TWin32Window(HINSTANCE instance, const std::filesystem::path& exePath)
    : form_(*this, exePath), instance_(instance) {
  panelBrush_ = CreateSolidBrush(kMoneyGreen);
  font_ = CreateFontW(-kPanelFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, Wide(kPanelFontFace).c_str());

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  wc.hbrBackground = panelBrush_;
  wc.lpszClassName = kMainClass;
  RegisterClassExW(&wc);

  WNDCLASSEXW pc{};
  pc.cbSize = sizeof pc;
  pc.lpfnWndProc = PanelProc;
  pc.hInstance = instance;
  pc.hCursor = wc.hCursor;
  pc.hbrBackground = panelBrush_;
  pc.lpszClassName = kPanelClass;
  RegisterClassExW(&pc);

  // The view: a window of its own, so that only it has a pixel format (Wine
  // draws no child of a window with one: the strips were never repainted),
  // with a device context of its own, as the rendering context needs one
  // that stays the same for the window's life.
  WNDCLASSEXW vc{};
  vc.cbSize = sizeof vc;
  vc.style = CS_OWNDC;
  vc.lpfnWndProc = ViewProc;
  vc.hInstance = instance;
  vc.hCursor = wc.hCursor;
  vc.hbrBackground = panelBrush_;
  vc.lpszClassName = kViewClass;
  RegisterClassExW(&vc);

  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT r{0, 0, kDesignClientWidth, kDesignClientHeight};
  AdjustWindowRectEx(&r, style, FALSE, 0);
  hwnd_ = CreateWindowExW(0, kMainClass, Wide(kAppTitle).c_str(), style, CW_USEDEFAULT,
                          CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                          instance, this);
  if (hwnd_ != nullptr) BuildPanel();
}

TWin32Window::~TWin32Window() {
  gl_.Release();
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  if (font_ != nullptr) DeleteObject(font_);
  if (panelBrush_ != nullptr) DeleteObject(panelBrush_);
  if (hintBrush_ != nullptr) DeleteObject(hintBrush_);
}

HWND TWin32Window::AddControl(HWND strip, const wchar_t* cls, TextView text, DWORD style,
                              const TControlRect& r, int id) {
  const DWORD exStyle = std::wstring_view(cls) == WC_EDITW ? WS_EX_CLIENTEDGE : 0;
  HWND h = CreateWindowExW(exStyle, cls, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, r.left,
                           r.top, r.width, r.height, strip,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  if (h != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return h;
}

void TWin32Window::FitLabel(HWND label) {
  // Labels size themselves to their text, whatever font stands in for Tahoma.
  const int n = GetWindowTextLengthW(label);
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(label, text.data(), n + 1);
  HDC dc = GetDC(label);
  // A device context starts out with the system font, so without this step the text would be
  // measured in the wrong one.
  HGDIOBJ old = SelectObject(dc, font_);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), n, &size);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  RECT r{};
  GetWindowRect(label, &r);
  // The width follows the text both ways, while the height never drops below what the label
  // already has.
  SetWindowPos(label, nullptr, 0, 0, size.cx, std::max<LONG>(size.cy, r.bottom - r.top),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32Window::BuildPanel() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // A borderless popup owned by the main window over its client area under
  // the strips, not a child window: Wine 8.0 never shows a child's frames
  // (it copies them into the top-level's window surface, which has no X
  // drawable), while a top-level window without children it draws as any
  // game's. The picture keeps the client area's size (the renderer's
  // viewport), so its top, behind the strips, falls outside the view.
  // Shown and placed by PlaceView.
  view_ = CreateWindowExW(WS_EX_NOACTIVATE, kViewClass, L"", WS_POPUP | WS_CLIPCHILDREN,
                          0, kViewTop, client.right, std::max<LONG>(client.bottom - kViewTop, 0), hwnd_,
                          nullptr, instance_, this);
  panel_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                           client.right, kPanelHeight, hwnd_, nullptr, instance_, this);
  toolStrip_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                               kPanelHeight, client.right, kToolStripHeight, hwnd_, nullptr,
                               instance_, this);
  for (const PanelControlRow& row : PanelControls()) {
    controls_.push_back(AddControl(row, row.strip == PanelStrip::kPanel1 ? panel_ : toolStrip_));
  }
  // The lines over the view are windows of their own above it (owned by
  // it), as no child of a window with a pixel format is drawn under Wine.
  // PlaceView puts them in place.
  hintBrush_ = CreateSolidBrush(kHintColour);
  viewHint_ = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, WC_STATICW, L"",
                              WS_POPUP | SS_LEFT | SS_NOPREFIX, 0, 0, 10, 16, view_, nullptr, instance_, nullptr);
  if (viewHint_ != nullptr) SendMessageW(viewHint_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // The view's line of text: read-only but selectable, so a measure can be copied.
  viewText_ = CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW, WC_EDITW, L"",
                              WS_POPUP | ES_READONLY | ES_AUTOHSCROLL, 0, 0, 50, 24, view_, nullptr,
                              instance_, nullptr);
  if (viewText_ != nullptr) SendMessageW(viewText_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void TWin32Window::PlaceView() {
  if (view_ == nullptr) return;
  RECT client{};
  GetClientRect(hwnd_, &client);
  POINT top{0, kViewTop};
  ClientToScreen(hwnd_, &top);
  const LONG height = std::max<LONG>(client.bottom - kViewTop, 0);
  const bool shown = IsWindowVisible(hwnd_) && !IsIconic(hwnd_);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
  const UINT show = shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
  SetWindowPos(view_, nullptr, top.x, top.y, client.right, height, flags | show);
  // A line shows while it has a text, and comes back above the view, which
  // a window manager's maximise may have raised.
  const UINT lineFlags = SWP_NOACTIVATE | SWP_NOCOPYBITS;
  const auto lineShow = [&](HWND line) { return shown && GetWindowTextLengthW(line) > 0 ? show : SWP_HIDEWINDOW; };
  if (viewHint_ != nullptr) {
    SetWindowPos(viewHint_, HWND_TOP, top.x + 8, top.y + 8, 0, 0, lineFlags | SWP_NOSIZE | lineShow(viewHint_));
  }
  if (viewText_ != nullptr) {
    SetWindowPos(viewText_, HWND_TOP, top.x + 8, top.y + height - 30, std::max<LONG>(client.right - 16, 50), 24,
                 lineFlags | lineShow(viewText_));
  }
}

void TWin32Window::PlaceToolStrip() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Without copying old pixels, as for the panel.
  if (toolStrip_ != nullptr) {
    SetWindowPos(toolStrip_, nullptr, 0, kPanelHeight, client.right, kToolStripHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  }
}

HWND TWin32Window::AddControl(const PanelControlRow& row, HWND strip) {
  const auto index = static_cast<size_t>(row.index);
  const int id = ControlId(row);
  switch (row.kind) {
    case ControlKind::kLabel:
    case ControlKind::kClickLabel: {
      const DWORD style = row.kind == ControlKind::kClickLabel ? SS_LEFT | SS_NOTIFY : SS_LEFT;
      HWND label = AddControl(strip, WC_STATICW, row.caption, style, row.place, id);
      FitLabel(label);
      if (row.id == PanelControl::kLabel5) label5_ = label;
      return label;
    }
    case ControlKind::kTrackBar: {
      HWND t = AddControl(strip, TRACKBAR_CLASSW, u"", TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | WS_TABSTOP,
                          row.place, id);
      const TTrackBarRange& r = kTrackBarRanges[index - 1];
      SendMessageW(t, TBM_SETRANGEMIN, FALSE, r.min);
      SendMessageW(t, TBM_SETRANGEMAX, FALSE, r.max);
      SendMessageW(t, TBM_SETTICFREQ, static_cast<WPARAM>(TrackBarTickInterval(r)), 0);
      SendMessageW(t, TBM_SETLINESIZE, 0, 1);
      SendMessageW(t, TBM_SETPAGESIZE, 0, 2);
      SendMessageW(t, TBM_SETPOS, TRUE, r.initial);
      trackBars_.at(index - 1) = t;
      return t;
    }
    case ControlKind::kRadio: {
      // Plain radio buttons: the form keeps the group rule and the check marks.
      HWND radio = AddControl(strip, WC_BUTTONW, row.caption, BS_RADIOBUTTON | WS_TABSTOP, row.place, id);
      if (index == 1) SendMessageW(radio, BM_SETCHECK, BST_CHECKED, 0);
      radios_.at(index - 1) = radio;
      return radio;
    }
    case ControlKind::kLevelButtons:
      return nullptr;  // made by SectionLevelsChanged
    case ControlKind::kButton: {
      // The tools' buttons show whether their tool is on (SetControlChecked).
      const DWORD style = row.strip == PanelStrip::kToolStrip ? BS_CHECKBOX | BS_PUSHLIKE : BS_PUSHBUTTON;
      HWND button = AddControl(strip, WC_BUTTONW, row.caption, style | WS_TABSTOP, row.place, id);
      if (row.id == PanelControl::kButton3) button3_ = button;
      if (row.id == PanelControl::kLayersButton) layersButton_ = button;
      return button;
    }
    case ControlKind::kCheckBox: {
      // Ticks itself on a click; the form then acts on it.
      HWND box = AddControl(strip, WC_BUTTONW, row.caption, BS_AUTOCHECKBOX | WS_TABSTOP, row.place, id);
      if (row.id == PanelControl::kSurfaces) surfaces_ = box;
      return box;
    }
    case ControlKind::kEdit: {
      HWND edit = AddControl(strip, WC_EDITW, row.caption, ES_AUTOHSCROLL | WS_TABSTOP, row.place, id);
      if (row.id == PanelControl::kEdit1) {
        edit1_ = edit;
        // At most two typed characters; a longer text from the settings file
        // is shown and kept as it is. No input method: the field takes digits.
        SendMessageW(edit, EM_SETLIMITTEXT, kEdit1MaxLength, 0);
        ImmAssociateContext(edit, nullptr);
      }
      return edit;
    }
  }
  return nullptr;
}

// ---- showing, drawing, keys ----

void TWin32Window::Show(int showCommand) {
  ShowWindow(hwnd_, showCommand);
  PlaceView();
  if (!shown_) {
    shown_ = true;
    form_.FormShow();
    KeepTitleBarOnScreen();
  }
  UpdateWindow(hwnd_);
}

std::vector<TPixelRect> TWin32Window::WorkAreas() const {
  std::vector<TPixelRect> screens;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
          const RECT& w = info.rcWork;
          reinterpret_cast<std::vector<TPixelRect>*>(data)->push_back(
              {w.left, w.top, w.right - w.left, w.bottom - w.top});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&screens));
  return screens;
}

void TWin32Window::KeepTitleBarOnScreen() {
  const std::vector<TPixelRect> screens = WorkAreas();
  const RECT f = Frame();
  POINT clientTop{0, 0};
  ClientToScreen(hwnd_, &clientTop);
  const TPixelPoint place =
      PlaceOnScreen({f.left, f.top, f.right - f.left, f.bottom - f.top}, clientTop.y - f.top, screens);
  if (place.x != f.left || place.y != f.top) {
    SetWindowPos(hwnd_, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool TWin32Window::AppIdle() {
  if (!redrawPending_ || !gl_.Ready() || closed_ || IsIconic(hwnd_) || !IsWindowVisible(hwnd_)) {
    return false;
  }
  gl_.Draw(form_.ViewInput(), form_.ModelArrays());
  gl_.Present();
  redrawPending_ = false;
  return false;
}

bool TWin32Window::HandleMnemonic(const MSG& msg) {
  if (msg.message != WM_SYSKEYDOWN || (msg.wParam != 'S' && msg.wParam != 'L')) return false;
  // Keys for other windows of this thread, such as the layers window, are left alone.
  if (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)) return false;
  // BM_CLICK makes the button send its own BN_CLICKED, so the key takes the same path through
  // OnControl as the mouse.
  SendMessageW(msg.wParam == 'S' ? button3_ : layersButton_, BM_CLICK, 0, 0);
  return true;
}

bool TWin32Window::HandleToolKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
  // An edit takes its letters and digits itself.
  wchar_t cls[16] = {};
  GetClassNameW(msg.hwnd, cls, 16);
  const bool inEdit = _wcsicmp(cls, WC_EDITW) == 0;
  const auto key = static_cast<char16_t>(msg.wParam);
  if (msg.wParam == VK_ESCAPE) {
    form_.KeyPressed(kEscapeKey);
    return true;
  }
  if (inEdit || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 || !ControlOfKey(key)) return false;
  form_.KeyPressed(key);
  return true;
}

// ---- window procedures ----

LRESULT CALLBACK TWin32Window::MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    auto* self = static_cast<TWin32Window*>(cs->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // Set before CreateWindowExW returns, since OnMain needs the handle for messages sent during
    // the creation.
    self->hwnd_ = hwnd;
  }
  TWin32Window* self = FromHandle(hwnd);
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->OnMain(msg, wp, lp);
}

LRESULT CALLBACK TWin32Window::ViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  TWin32Window* self = FromHandle(hwnd);
  LRESULT result = 0;
  if (self != nullptr && self->view_ == hwnd && self->OnView(msg, wp, lp, result)) return result;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK TWin32Window::PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  TWin32Window* self = FromHandle(hwnd);
  LRESULT result = 0;
  // A false return leaves the message to default handling, and result is then ignored.
  if (self != nullptr && self->OnControl(msg, wp, lp, result)) return result;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

bool TWin32Window::OnControl(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_CTLCOLORSTATIC: {
      // Labels, radio buttons and track bars on the panel's colour.
      HDC dc = reinterpret_cast<HDC>(wp);
      SetBkColor(dc, kMoneyGreen);
      SetBkMode(dc, TRANSPARENT);
      result = reinterpret_cast<LRESULT>(panelBrush_);
      return true;
    }
    case WM_HSCROLL:
      // A user's move of a track bar (lp: its window).
      for (size_t i = 0; i < trackBars_.size(); ++i) {
        if (reinterpret_cast<HWND>(lp) == trackBars_[i]) form_.TrackBarChanged(static_cast<int32_t>(i) + 1);
      }
      return true;
    case WM_COMMAND: {
      const int levelIndex = static_cast<int>(LOWORD(wp)) - kFirstLevelId;
      if (HIWORD(wp) == BN_CLICKED && levelIndex >= 0 && static_cast<size_t>(levelIndex) < levelButtons_.size()) {
        form_.SectionLevelClick(static_cast<size_t>(levelIndex));
        result = 0;
        return true;
      }
      const PanelControlRow* row = RowOfId(LOWORD(wp));
      if (row == nullptr) return false;
      const int code = HIWORD(wp);
      const bool clicked = row->kind == ControlKind::kClickLabel ? code == STN_CLICKED
                           : row->kind == ControlKind::kEdit     ? false
                                                                  : code == BN_CLICKED;
      if (clicked) {
        form_.PanelClick(row->id);
      } else if (row->kind == ControlKind::kEdit && code == EN_CHANGE && !settingEdit_) {
        form_.PanelTextChanged(row->id, WindowText(reinterpret_cast<HWND>(lp)));
      } else if (row->kind == ControlKind::kEdit && code == EN_KILLFOCUS) {
        form_.PanelEditExit(row->id);
      } else {
        return false;
      }
      result = 0;
      return true;
    }
    default:
      static_cast<void>(lp);
      return false;
  }
}

bool TWin32Window::OnView(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  // The pointer's place in the client area, as the picture is the client
  // area's.
  const int x = GET_X_LPARAM(lp);
  const int y = GET_Y_LPARAM(lp) + kViewTop;
  result = 0;
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // A click on the view keeps the main window active.
      result = MA_NOACTIVATE;
      return true;
    case WM_CTLCOLORSTATIC:
      // The lines over the view are its owned windows: it colours them.
      if (reinterpret_cast<HWND>(lp) != viewHint_) return false;
      SetBkColor(reinterpret_cast<HDC>(wp), kHintColour);
      result = reinterpret_cast<LRESULT>(hintBrush_);
      return true;
    case WM_ERASEBKGND:
      // The view paints every pixel; without it the form's colour shows.
      if (!gl_.Ready()) return false;
      result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(view_, &ps);
      EndPaint(view_, &ps);
      RequestRedraw();
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // A popup is not disabled with its owner: no drag while a dialog or
      // the progress window holds the main window.
      if (!IsWindowEnabled(hwnd_)) return true;
      // Keys go to the window, not to an edit of the panel, once the view is clicked.
      SetFocus(hwnd_);
      SetCapture(view_);
      form_.Pointer().Press(x, y, ButtonOf(msg), (wp & MK_SHIFT) != 0);
      return true;
    case WM_MOUSEMOVE:
      form_.Pointer().Move(x, y);
      return true;
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
      form_.Pointer().Release(x, y, ButtonOf(msg));
      if ((wp & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) == 0 && GetCapture() == view_) ReleaseCapture();
      return true;
    case WM_CAPTURECHANGED:
      form_.Pointer().Cancel();
      return true;
    default:
      return false;
  }
}

LRESULT TWin32Window::OnMain(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE: {
      const int width = LOWORD(lp);
      // Without copying old pixels: the view draws every one of its own, and
      // the panel's left edge stays where it is.
      PlaceView();
      if (panel_ != nullptr) {
        SetWindowPos(panel_, nullptr, 0, 0, width, kPanelHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
      }
      PlaceToolStrip();
      form_.FormResize();
      return 0;
    }
    case WM_MOVE:
      PlaceView();
      return 0;
    case WM_MOUSEWHEEL: {
      // The wheel's position comes in screen coordinates.
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ScreenToClient(hwnd_, &p);
      form_.Pointer().Wheel(p.x, p.y, GET_WHEEL_DELTA_WPARAM(wp));
      return 0;
    }
    case WM_CLOSE:
      if (!closed_) {
        closed_ = true;
        form_.FormClose();
      }
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      gl_.Release();
      hwnd_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

// ---- window port ----

RECT TWin32Window::Frame() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return r;
}

void TWin32Window::MoveFrame(int32_t left, int32_t top, int32_t width, int32_t height) {
  SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int32_t TWin32Window::Left() const { return Frame().left; }
int32_t TWin32Window::Top() const { return Frame().top; }
int32_t TWin32Window::Width() const { return Frame().right - Frame().left; }
int32_t TWin32Window::Height() const { return Frame().bottom - Frame().top; }
// These setters act at once, with the other three values read afresh. A changed width or height
// therefore reaches OnMain as WM_SIZE, and with it the form's FormResize, before the setter
// returns.
void TWin32Window::SetLeft(int32_t v) { MoveFrame(v, Top(), Width(), Height()); }
void TWin32Window::SetTop(int32_t v) { MoveFrame(Left(), v, Width(), Height()); }
void TWin32Window::SetWidth(int32_t v) { MoveFrame(Left(), Top(), v, Height()); }
void TWin32Window::SetHeight(int32_t v) { MoveFrame(Left(), Top(), Width(), v); }

int32_t TWin32Window::ClientWidth() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  // A client rectangle starts at 0, 0, so its right edge is the width.
  return r.right;
}

int32_t TWin32Window::ClientHeight() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  // Counts the whole client area, the panel as well as the view below it.
  return r.bottom;
}

void TWin32Window::SetClientHeight(int32_t v) {
  // A minimised window has no client area to speak of: leave it alone.
  if (IsIconic(hwnd_)) return;
  // The difference is what frame and caption take up: with a frame of 639, a client area of 600
  // and v = 500, the new frame height is 539.
  SetHeight(Height() - ClientHeight() + v);
}

bool TWin32Window::AcquireDeviceContext() {
  // The strips are painted before the view's first frame, so the window
  // never shows the picture without its controls.
  RedrawWindow(hwnd_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return gl_.AcquireDeviceContext(view_);
}
bool TWin32Window::MakeGLCurrent() { return gl_.MakeCurrent(); }
void TWin32Window::ReleaseGL() { gl_.Release(); }

int32_t TWin32Window::TrackBarPosition(int32_t which) const {
  // Track bars count from 1. For a number outside 1 to 3, at() throws; 0 wraps round to a huge
  // index.
  return static_cast<int32_t>(SendMessageW(trackBars_.at(static_cast<size_t>(which - 1)), TBM_GETPOS, 0, 0));
}

void TWin32Window::SetTrackBarPosition(int32_t which, int32_t position) {
  // Setting the position from code sends no WM_HSCROLL, so this does not ask for a redraw.
  SendMessageW(trackBars_.at(static_cast<size_t>(which - 1)), TBM_SETPOS, TRUE, position);
}

bool TWin32Window::RadioChecked(int32_t which) const {
  return SendMessageW(radios_.at(static_cast<size_t>(which - 1)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TWin32Window::SetRadioChecked(int32_t which, bool checked) {
  // Sends no click notification, so the form is not called back. The other button keeps its mark
  // until it is set as well.
  SendMessageW(radios_.at(static_cast<size_t>(which - 1)), BM_SETCHECK,
               checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TWin32Window::SurfacesChecked() const {
  return SendMessageW(surfaces_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TWin32Window::SetSurfacesChecked(bool checked) {
  SendMessageW(surfaces_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TWin32Window::SetScaleCaption(TextView caption) {
  SetWindowTextW(label5_, Wide(caption).c_str());
  // The label was sized for the old text, so a longer caption would be cut off without this.
  FitLabel(label5_);
}

Text TWin32Window::EditText() const { return WindowText(edit1_); }

void TWin32Window::SetViewHint(TextView text) {
  if (viewHint_ == nullptr) return;
  SetWindowTextW(viewHint_, Wide(text).c_str());
  FitLabel(viewHint_);
  PlaceView();
}

std::optional<TPixelRect> TWin32Window::WorkArea() const {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) return std::nullopt;
  const RECT& w = info.rcWork;
  return TPixelRect{w.left, w.top, w.right - w.left, w.bottom - w.top};
}

void TWin32Window::SetEditText(TextView text) {
  settingEdit_ = true;
  SetWindowTextW(edit1_, Wide(text).c_str());
  settingEdit_ = false;
}

std::optional<Text> TWin32Window::RunSaveDialog(TextView folder, TextView fileName) {
  const std::span<const OutputFormatRow> rows = ModelOutputs();
  saveFormat_ = rows.front().id;
  const auto chosen = RunFileSaveDialog(hwnd_, folder, fileName, SaveFilter(rows),
                                        DefaultExtension(rows.front()), rows.size());
  if (!chosen) return std::nullopt;
  saveFormat_ = rows[chosen->second].id;
  return chosen->first;
}

void TWin32Window::ShowMessage(TextView text) {
  MessageBoxW(hwnd_, Wide(text).c_str(), Wide(kAppTitle).c_str(), MB_OK);
}

// Requests made between two idle calls share one frame.
void TWin32Window::RequestRedraw() { redrawPending_ = true; }

HWND TWin32Window::ControlOf(PanelControl id) const {
  const std::span<const PanelControlRow> rows = PanelControls();
  for (size_t i = 0; i < rows.size() && i < controls_.size(); ++i) {
    if (rows[i].id == id) return controls_[i];
  }
  return nullptr;
}

void TWin32Window::SetViewText(TextView text) {
  if (viewText_ == nullptr) return;
  SetWindowTextW(viewText_, Wide(text).c_str());
  PlaceView();
  redrawPending_ = true;
}

void TWin32Window::SetControlChecked(PanelControl id, bool checked) {
  if (HWND h = ControlOf(id)) SendMessageW(h, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TWin32Window::SetControlText(PanelControl id, TextView text) {
  HWND h = ControlOf(id);
  if (h == nullptr) return;
  settingEdit_ = true;
  SetWindowTextW(h, Wide(text).c_str());
  settingEdit_ = false;
}

void TWin32Window::SectionLevelsChanged() {
  for (HWND b : levelButtons_) DestroyWindow(b);
  levelButtons_.clear();
  const TControlRect& place = ControlRow(PanelControl::kSectionLevels).place;
  int left = place.left;
  for (const TSectionLevel& level : form_.SectionLevels()) {
    const int id = kFirstLevelId + static_cast<int>(levelButtons_.size());
    HWND b = AddControl(toolStrip_, WC_BUTTONW, level.caption, BS_PUSHBUTTON | WS_TABSTOP,
                        {left, place.top, place.width, place.height}, id);
    if (b == nullptr) break;
    // As wide as the caption needs, at least the row's width.
    HDC dc = GetDC(b);
    HGDIOBJ old = SelectObject(dc, font_);
    SIZE size{};
    const std::wstring caption = Wide(level.caption);
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(b, dc);
    const int width = std::max<int>(place.width, size.cx + 16);
    SetWindowPos(b, nullptr, 0, 0, width, place.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    levelButtons_.push_back(b);
    left += width + 4;
  }
}

std::optional<Text> TWin32Window::RunPictureDialog(TextView folder, TextView fileName,
                                                   std::span<const TPictureType> types,
                                                   size_t& chosenType) {
  chosenType = 0;
  std::wstring filter;
  for (const TPictureType& t : types) filter += Wide(t.label) + L" (*.png)" + L'\0' + L"*.png" + L'\0';
  const auto chosen = RunFileSaveDialog(hwnd_, folder, fileName, filter, L"png", types.size());
  if (!chosen) return std::nullopt;
  chosenType = chosen->second;
  return chosen->first;
}

std::optional<Text> TWin32Window::RunDrawingDialog(TextView folder, TextView fileName,
                                                   size_t& chosenType) {
  chosenType = 0;
  const std::span<const OutputFormatRow> rows = DrawingOutputs();
  const auto chosen = RunFileSaveDialog(hwnd_, folder, fileName, SaveFilter(rows),
                                        DefaultExtension(rows.front()), rows.size());
  if (!chosen) return std::nullopt;
  chosenType = chosen->second;
  return chosen->first;
}

bool TWin32Window::RenderPicture(const TViewInput& in, std::vector<uint8_t>& rgb) {
  if (!gl_.Ready()) return false;
  const bool drawn = DrawOffscreen(
      [](const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); }, in.width,
      in.height, [&] { gl_.Draw(in, form_.ModelArrays()); }, rgb);
  redrawPending_ = true;
  return drawn;
}

// The work runs on this thread: after half a second a small window with a
// progress bar turns up, the main window is disabled (no clicks while the
// model changes under it), and each step lets waiting messages through and
// draws the view, so the window repaints instead of freezing.
void TWin32Window::BeginProgress(TextView caption) {
  progressCaption_ = Text(caption);
  progressStart_ = GetTickCount64();
  // No computed value equals -1, so the first step is taken even at 0.
  progressPermille_ = -1;
  inProgress_ = true;
}

void TWin32Window::Progress(int64_t done, int64_t total) {
  if (!inProgress_) return;
  // 1 of 3 gives 333; a total of 0 or less counts as 0 and a result over 1000 is cut to 1000.
  const int permille =
      total > 0 ? static_cast<int>(std::min<int64_t>(done * 1000 / total, 1000)) : 0;
  // Limits the work below to changes of the permille value: a million steps in rising order get
  // past this line about 1001 times.
  if (permille == progressPermille_) return;
  progressPermille_ = permille;
  if (progress_ == nullptr) {
    // Work that ends within half a second shows no window, and until one exists no messages are
    // handled here.
    if (GetTickCount64() - progressStart_ < 500 || !IsWindowVisible(hwnd_)) return;
    RECT r{};
    GetWindowRect(hwnd_, &r);
    progress_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, PROGRESS_CLASSW, nullptr,
                                WS_POPUP | WS_CAPTION | WS_VISIBLE | PBS_SMOOTH,
                                (r.left + r.right) / 2 - 160, (r.top + r.bottom) / 2 - 30, 320,
                                60, hwnd_, nullptr, instance_, nullptr);
    if (progress_ == nullptr) return;
    SetWindowTextW(progress_, Wide(progressCaption_).c_str());
    SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
    EnableWindow(hwnd_, FALSE);
  }
  SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(permille), 0);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A quit request must reach the main loop once the work is done.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // AppIdle draws only with the flag set, and the last frame may have cleared it.
  redrawPending_ = true;
  AppIdle();
}

void TWin32Window::EndProgress() {
  inProgress_ = false;
  // Short work created no window and disabled nothing, so there is nothing to undo.
  if (progress_ == nullptr) return;
  // Enabled before the progress window goes: with its owner still disabled, Windows would activate
  // some other window.
  EnableWindow(hwnd_, TRUE);
  DestroyWindow(progress_);
  progress_ = nullptr;
  SetForegroundWindow(hwnd_);
}

}  // namespace vilk
