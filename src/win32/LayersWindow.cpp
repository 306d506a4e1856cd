/*
 * Mirrors the form's layer choice in a list with a check box per row. The form holds the choice
 * and the list is only a view of it: a click on a box goes through OnMessage to BoxChanged, which
 * writes to the form, and SyncBoxes then reads all boxes back from it. Show creates the window on
 * first need and refills it whenever it was hidden. The flag filling_ marks changes the code
 * itself makes to the list, so that their notifications are not taken for the user's clicks.
 */
#include "win32/LayersWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "app/WindowPlace.h"

namespace vilk {

namespace {

constexpr wchar_t kLayersClass[] = L"Vilk25dLayers";
enum : int { kIdList = 101, kIdShowAll, kIdHideAll };
constexpr int kWidth = 240, kHeight = 340, kButtonHeight = 28, kGap = 6;
// A row's lParam: the layer key, or for a group row kGroupRow + group.
constexpr LPARAM kGroupRow = 0x1000;

// The length is passed along, so the text needs no ending NUL.
std::wstring Wide(TextView t) { return std::wstring(reinterpret_cast<const wchar_t*>(t.data()), t.size()); }

LPARAM RowParam(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  ListView_GetItem(list, &item);
  return item.lParam;
}

}  // namespace

// With the user data cleared first, Proc gives the messages of destruction default handling and no
// longer reaches this object.
TWin32LayersWindow::~TWin32LayersWindow() {
  if (hwnd_ != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void TWin32LayersWindow::Create(HINSTANCE instance, HWND owner, HFONT font) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kLayersClass;
  // When the owner has destroyed the window and Show creates it again, this call fails and the
  // class registered earlier serves.
  RegisterClassExW(&wc);
  hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, kLayersClass,
                          Wide(kLayersTitle).c_str(),
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                          CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, owner, nullptr, instance,
                          this);
  if (hwnd_ == nullptr) return;
  const auto child = [&](const wchar_t* cls, TextView text, DWORD style, int id, DWORD exStyle) {
    HWND h = CreateWindowExW(exStyle, cls, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                             0, 0, 10, 10, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance, nullptr);
    if (h != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return h;
  };
  list_ = child(WC_LISTVIEWW, u"",
                LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS, kIdList,
                WS_EX_CLIENTEDGE);
  showAll_ = child(WC_BUTTONW, kShowAllLayersCaption, BS_PUSHBUTTON, kIdShowAll, 0);
  hideAll_ = child(WC_BUTTONW, kHideAllLayersCaption, BS_PUSHBUTTON, kIdHideAll, 0);
  ListView_SetExtendedListViewStyle(list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = kWidth - 40;
  ListView_InsertColumn(list_, 0, &column);
  // The children were created at a placeholder size of 10 by 10; this gives them their real
  // places.
  Layout();
}

// A client area of 240 by 300 gives buttonTop 300 - 6 - 28 = 266 and half (240 - 18) / 2 = 111.
// The list is then 228 by 254, and the second button runs from 123 to 234, leaving the same gap of
// 6 at the right.
void TWin32LayersWindow::Layout() {
  RECT r{};
  GetClientRect(hwnd_, &r);
  const int buttonTop = r.bottom - kGap - kButtonHeight;
  const int half = (r.right - 3 * kGap) / 2;
  MoveWindow(list_, kGap, kGap, r.right - 2 * kGap, buttonTop - 2 * kGap, TRUE);
  MoveWindow(showAll_, kGap, buttonTop, half, kButtonHeight, TRUE);
  MoveWindow(hideAll_, 2 * kGap + half, buttonTop, half, kButtonHeight, TRUE);
  // For the last column, here the only one, this width means the rest of the list's width.
  ListView_SetColumnWidth(list_, 0, LVSCW_AUTOSIZE_USEHEADER);
}

POINT TWin32LayersWindow::PlaceBeside(HWND owner) const {
  RECT o{}, self{};
  GetWindowRect(owner, &o);
  GetWindowRect(hwnd_, &self);
  const LONG w = self.right - self.left, h = self.bottom - self.top;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &info)) return {o.right + 8, o.top};
  const RECT& a = info.rcWork;
  // The qualifier is needed because the member of the same name hides the free function. Both
  // rectangles go in as left, top, width and height.
  const TPixelPoint at = vilk::PlaceBeside({o.left, o.top, o.right - o.left, o.bottom - o.top}, {w, h},
                                     {a.left, a.top, a.right - a.left, a.bottom - a.top});
  return {at.x, at.y};
}

void TWin32LayersWindow::Show(HINSTANCE instance, HWND owner, HFONT font) {
  if (hwnd_ == nullptr) Create(instance, owner, font);
  if (hwnd_ == nullptr) return;
  // A window already on screen keeps its place and rows. A hidden one is refilled, since
  // LayersChanged passes it by.
  if (!IsWindowVisible(hwnd_)) {
    Refill();
    const POINT at = PlaceBeside(owner);
    SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(list_);
}

void TWin32LayersWindow::LayersChanged() {
  if (hwnd_ != nullptr && IsWindowVisible(hwnd_)) Refill();
}

void TWin32LayersWindow::Refill() {
  // Inserting and selecting rows sends LVN_ITEMCHANGED before the calls return.
  filling_ = true;
  ListView_DeleteAllItems(list_);
  int row = 0;
  const auto add = [&](TextView text, LPARAM param) {
    std::wstring t = Wide(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row++;
    item.pszText = t.data();
    item.lParam = param;
    ListView_InsertItem(list_, &item);
  };
  for (const TLayerGroupEntry& g : form_.Layers()) {
    // Group 2 gets 0x1002; a value below 0x1000 is a layer's key.
    add(g.name, kGroupRow + g.group);
    // Layers indented under their group.
    for (const TLayerEntry& l : g.layers) add(u"\u3000" + l.name, l.key);
  }
  if (row > 0) ListView_SetItemState(list_, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  filling_ = false;
  SyncBoxes();
}

// One pass suffices because each group row stands before its layers: allShown gathers their state,
// and the group's box is set when the next group row or the end is reached. Layers shown, hidden,
// shown leave the group unchecked.
void TWin32LayersWindow::SyncBoxes() {
  filling_ = true;
  const int rows = ListView_GetItemCount(list_);
  int groupRow = -1;
  bool allShown = true;
  const auto closeGroup = [&] {
    if (groupRow >= 0) ListView_SetCheckState(list_, groupRow, allShown);
  };
  for (int i = 0; i < rows; ++i) {
    const LPARAM p = RowParam(list_, i);
    if (p >= kGroupRow) {
      closeGroup();
      groupRow = i;
      allShown = true;
      continue;
    }
    const bool shown = form_.LayerShown(static_cast<uint8_t>(p));
    allShown = allShown && shown;
    ListView_SetCheckState(list_, i, shown);
  }
  // No group row follows the last group, so it is closed here.
  closeGroup();
  filling_ = false;
}

// A layer's row changes that layer, a group's row all layers of the group. The closing SyncBoxes
// brings the other boxes into line: unchecking one layer of a fully shown group also unchecks the
// group.
void TWin32LayersWindow::BoxChanged(int row, bool checked) {
  const LPARAM p = RowParam(list_, row);
  if (p < kGroupRow) {
    form_.SetLayerShown(static_cast<uint8_t>(p), checked);
  } else {
    for (const TLayerGroupEntry& g : form_.Layers()) {
      if (kGroupRow + g.group != p) continue;
      for (const TLayerEntry& l : g.layers) form_.SetLayerShown(l.key, checked);
    }
  }
  SyncBoxes();
}

// True means that IsDialogMessageW has already processed the message, so the caller must not
// translate or dispatch it again.
bool TWin32LayersWindow::HandleDialogMessage(MSG& msg) {
  if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return false;
  if (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)) return false;
  return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

LRESULT CALLBACK TWin32LayersWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<TWin32LayersWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // hwnd_ is still null while CreateWindowExW runs, so a WM_SIZE sent then cannot reach Layout
  // before the children exist.
  if (self == nullptr || self->hwnd_ == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {  // with its owner, the main window
    // The next Show then creates a new window, and the destructor does not destroy a dead handle.
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  return self->OnMessage(msg, wp, lp);
}

LRESULT TWin32LayersWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_CLOSE:
      // Hiding instead of destroying keeps the window and its controls for the next Show.
      ShowWindow(hwnd_, SW_HIDE);
      return 0;
    case WM_COMMAND: {
      const int id = LOWORD(wp);
      if (id == IDCANCEL) {  // Esc, through IsDialogMessage
        ShowWindow(hwnd_, SW_HIDE);
      } else if (HIWORD(wp) == BN_CLICKED && (id == kIdShowAll || id == kIdHideAll)) {
        form_.SetAllLayersShown(id == kIdShowAll);
        SyncBoxes();
      }
      return 0;
    }
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMHDR*>(lp);
      if (n->hwndFrom == list_ && n->code == LVN_ITEMCHANGED && !filling_) {
        const auto* c = reinterpret_cast<const NMLISTVIEW*>(lp);
        // Only a change of the box: its state image is 1 unchecked, 2 checked.
        if ((c->uChanged & LVIF_STATE) != 0 && ((c->uNewState ^ c->uOldState) & LVIS_STATEIMAGEMASK) != 0 &&
            (c->uOldState & LVIS_STATEIMAGEMASK) != 0) {
          // The state image number sits in bits 12 to 15: 0x2000 >> 12 is 2, checked. A row's
          // first box goes from 0 to 1 and is left out by the test for a nonzero old state.
          BoxChanged(c->iItem, ((c->uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2);
        }
      }
      return 0;
    }
    default:
      return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

}  // namespace vilk
