// The dialog's labels; see label_window.h.
#include "app/win32/dialog/label_window.h"

#include <algorithm>

#include "app/win32/dialog/flat_controls.h"
#include "app/win32/dialog/window_object.h"

namespace orbel::view {
namespace {

constexpr wchar_t kLabelClass[] = L"OrbelLabel";

}  // namespace

TLabelWindow::TLabelWindow(HWND parent, const Bitmap& picture) : picture_(&picture) {
  // The class has no cursor and no background brush. WM_SETCURSOR picks the cursor, and Paint
  // covers the whole client area.
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  if (!GetClassInfoExW(instance, kLabelClass, &wc)) {
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.lpszClassName = kLabelClass;
    RegisterClassExW(&wc);
  }
  // The label starts with no size and hidden; Set gives it its place and size, and SetVisible
  // shows it.
  hwnd_ = CreateWindowExW(0, kLabelClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                          nullptr, instance, this);
}

void TLabelWindow::Set(const std::wstring& text, const TLabelLook& look, int left, int top,
                       bool autoSize, int width, int height) {
  // The text and look are stored even when the window was never created.
  text_ = text;
  look_ = look;
  if (!hwnd_) return;
  SetWindowTextW(hwnd_, text_.c_str());
  if (autoSize) {
    const SIZE size = TextSize(look.Font, text_);
    width = size.cx;
    height = size.cy;
  }
  SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // FALSE skips erasing, because Paint fills the whole label itself.
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TLabelWindow::SetVisible(bool visible) {
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

LRESULT CALLBACK TLabelWindow::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return RouteToObject<TLabelWindow>(hwnd, msg, wp, lp);
}

LRESULT TLabelWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_SETCURSOR:
      // Links get a different cursor from ordinary labels. Returning TRUE stops the default
      // handling from setting a cursor of its own.
      SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(look_.Link ? 32649 : 32512)));
      return TRUE;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      // The capture makes the release arrive here even when the pointer has left the label. This
      // is what lets a press on the label and a release outside it count as no click.
      SetCapture(hwnd_);
      return 0;
    case WM_LBUTTONUP: {
      if (!pressed_) return 0;
      pressed_ = false;
      ReleaseCapture();
      RECT r;
      GetClientRect(hwnd_, &r);
      const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      // A click is a press and a release over the label.
      if (look_.Link && PtInRect(&r, p) && OnClick) OnClick();
      return 0;
    }
    // If the capture is lost, for example to another window, the press is dropped and no click
    // follows.
    case WM_CAPTURECHANGED: pressed_ = false; return 0;
    default: return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

void TLabelWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT r;
  GetClientRect(hwnd_, &r);
  // The picture under the label: the label's place in its parent is its
  // place on the picture.
  POINT origin{0, 0};
  MapWindowPoints(hwnd_, GetParent(hwnd_), &origin, 1);
  const Bitmap& pic = *picture_;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  // The copy is clipped to the picture. A label at (10,-3), 50 by 20, on a 40 by 30 picture copies
  // columns 10 to 40 and rows 0 to 17 to the label's point (0,3). The part outside the picture
  // keeps the button-face fill.
  const int x0 = std::max<int>(0, origin.x), y0 = std::max<int>(0, origin.y);
  const int x1 = std::min<int>(pic.Width(), origin.x + r.right);
  const int y1 = std::min<int>(pic.Height(), origin.y + r.bottom);
  if (x1 > x0 && y1 > y0) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = pic.Width();
    // The source rows start at Row(y0), so source y is 0 within those rows and source x is x0
    // within the full width.
    bi.bmiHeader.biHeight = -(y1 - y0);  // top-down, starting at row y0
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, x0 - origin.x, y0 - origin.y, x1 - x0, y1 - y0, x0, 0, x1 - x0, y1 - y0,
                  pic.Row(y0), &bi, DIB_RGB_COLORS, SRCCOPY);
  }
  HGDIOBJ old = SelectObject(dc, look_.Font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look_.Color);
  // Names and addresses from the settings are shown as they are: an
  // ampersand in an author's name is not an access key.
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &r,
            (look_.RightAligned ? DT_RIGHT : DT_LEFT) | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(hwnd_, &ps);
}

}  // namespace orbel::view
