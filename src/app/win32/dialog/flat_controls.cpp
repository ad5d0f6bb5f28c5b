// The dialog's flat-style controls; see flat_controls.h.
#include "app/win32/dialog/flat_controls.h"

#include <commctrl.h>

#include <cstdint>
#include <string>

#include "app/win32/dialog/window_object.h"
#include "base/text_encoding.h"

namespace orbel::view {
namespace {

constexpr wchar_t kPanelClass[] = L"OrbelPanel";
constexpr wchar_t kGroupBoxClass[] = L"OrbelFlatGroupBox";
constexpr wchar_t kSpinEditClass[] = L"OrbelFlatSpinEdit";
constexpr int kSpinButtonWidth = 15;
constexpr UINT_PTR kRepeatTimer = 1;

// Every window class here is registered in the module that runs the process, so one lookup serves
// both the check in RegisterOnce and each CreateWindowExW.
HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// Registering a class name that already exists fails, so the class is registered only once however
// many controls of that class are created. Each class gets the arrow cursor and the button-face
// background.
void RegisterOnce(const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(Instance(), name, &wc)) return;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = Instance();
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

// A new brush is made and deleted on each call, so no GDI object outlives the call.
void FillSolid(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void FrameSolid(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

// A small filled triangle pointing up or down, centred in r.
void Arrow(HDC dc, const RECT& r, bool up, COLORREF color) {
  // Each row i is 2i+1 pixels wide, so the rows are 1, 3 and 5 pixels. For an up arrow the 1-pixel
  // row sits at cy-1 and the 5-pixel row at cy+1, which puts the point at the top. A down arrow
  // swaps the order of the rows.
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < 3; ++i) {
    const int y = up ? cy - 1 + i : cy + 1 - i;
    RECT line{cx - i, y, cx + i + 1, y + 1};
    FillSolid(dc, line, color);
  }
}

// Tab pages and group boxes hand their children's notifications to the
// top-level window, which knows what every control stands for.
bool ForwardToRoot(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  switch (msg) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    // GA_ROOT is the top-level window itself, so a control inside a group box inside a tab page
    // reaches the dialog in one step. The dialog's reply goes back to the control as this window's
    // result.
    case WM_NOTIFY: *result = SendMessageW(GetAncestor(hwnd, GA_ROOT), msg, wp, lp); return true;
    default: return false;
  }
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (ForwardToRoot(hwnd, msg, wp, lp, &result)) return result;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK GroupBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (ForwardToRoot(hwnd, msg, wp, lp, &result)) return result;
  switch (msg) {
    // The font travels in the window's user data; WM_PAINT reads it back. Without a WM_SETFONT the
    // value is null and the DC keeps whatever font it already has selected.
    case WM_SETFONT: SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wp)); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      HGDIOBJ oldFont = SelectObject(dc, font);
      wchar_t caption[256];
      const int n = GetWindowTextW(hwnd, caption, 256);
      SIZE ts{};
      GetTextExtentPoint32W(dc, caption, n, &ts);
      // The frame's top line runs through the middle of the caption.
      RECT frame{r.left, r.top + ts.cy / 2, r.right, r.bottom};
      FrameSolid(dc, frame, kFlatBorderColor);
      if (n > 0) {
        // The caption box starts 8 pixels in and is 4 pixels wider than the text, and the text is
        // drawn 2 pixels in. The fill blanks the frame line under the text plus 2 pixels on each
        // side. With a text height of 14, the frame's top line sits at row 7.
        RECT text{r.left + 8, r.top, r.left + 8 + ts.cx + 4, r.top + ts.cy};
        FillRect(dc, &text, GetSysColorBrush(COLOR_BTNFACE));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        TextOutW(dc, text.left + 2, text.top, caption, n);
      }
      SelectObject(dc, oldFont);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK FlatEditFrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  // The edit paints its own non-client area first; the one-pixel frame is then drawn over its
  // outermost ring, in window coordinates.
  const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
  if (msg == WM_NCPAINT) {
    HDC dc = GetWindowDC(hwnd);
    RECT r;
    GetWindowRect(hwnd, &r);
    OffsetRect(&r, -r.left, -r.top);
    FrameSolid(dc, r, kFlatBorderColor);
    ReleaseDC(hwnd, dc);
  }
  return result;
}

void PaintFlatCombo(HWND hwnd) {
  HDC dc = GetWindowDC(hwnd);
  RECT r;
  GetWindowRect(hwnd, &r);
  OffsetRect(&r, -r.left, -r.top);
  // The outer ring takes the flat colour, and the ring inside it takes the window colour so the
  // rest of the sunken edge is hidden. The drop-down button is then redrawn with the width of a
  // vertical scroll bar, a one-pixel dividing line and a down arrow that turns grey while the
  // control is disabled.
  FrameSolid(dc, r, kFlatBorderColor);
  RECT inner = r;
  InflateRect(&inner, -1, -1);
  FrameSolid(dc, inner, GetSysColor(COLOR_WINDOW));
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  RECT button{r.right - 1 - width, r.top + 1, r.right - 1, r.bottom - 1};
  FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
  RECT line{button.left, button.top, button.left + 1, button.bottom};
  FillSolid(dc, line, kFlatBorderColor);
  Arrow(dc, button, false, IsWindowEnabled(hwnd) ? RGB(0, 0, 0) : kFlatBorderColor);
  ReleaseDC(hwnd, dc);
}

LRESULT CALLBACK FlatComboFrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                    DWORD_PTR) {
  // The default handling runs first, so the flat frame always ends up on top of what the combo box
  // has just drawn.
  const LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_PAINT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_ENABLE:
      // The combo box draws its sunken frame and button on these; ours
      // goes over them.
      PaintFlatCombo(hwnd);
      break;
    default: break;
  }
  return result;
}

}  // namespace

std::wstring Widen(std::string_view text) {
  // Empty text gives an empty string, and so does text too long to hand to the conversion as an
  // int byte count.
  if (text.empty() || text.size() > INT32_MAX / 2) return {};
  // The engine's rule (base/text_encoding.h): valid UTF-8 is UTF-8, any
  // other text is in the system's ANSI code page.
  const UINT page = IsValidUtf8(text) ? CP_UTF8 : CP_ACP;
  const int size = static_cast<int>(text.size());
  // The first call only measures the result in wide characters. A result of 0, meaning the
  // conversion failed, gives an empty string.
  const int n = MultiByteToWideChar(page, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(page, 0, text.data(), size, wide.data(), n);
  return wide;
}

HFONT MakeFont(const wchar_t* face, int pixelHeight, bool underline) {
  // A negative height asks GDI for that character height, without the internal leading, rather
  // than that cell height.
  return CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, underline ? TRUE : FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

SIZE TextSize(HFONT font, const std::wstring& text) {
  SIZE size{0, 0};
  // The text is measured on a screen DC. The width comes from the text's extent; the height is the
  // font's full tmHeight, so lines without tall letters still get the same height.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  size.cy = tm.tmHeight;
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

void DrawFlatButton(const DRAWITEMSTRUCT& di, TFlatButtonKind kind, bool checked) {
  HDC dc = di.hDC;
  const RECT r = di.rcItem;
  const bool enabled = !(di.itemState & ODS_DISABLED);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  // The 13-pixel box is centred vertically. With an item 17 pixels high, it starts 2 pixels below
  // the top.
  const int top = r.top + (r.bottom - r.top - 13) / 2;
  RECT box{r.left, top, r.left + 13, top + 13};
  const COLORREF mark = enabled ? RGB(0, 0, 0) : kFlatBorderColor;
  const COLORREF fill = enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
  if (kind == TFlatButtonKind::kCheck) {
    FillSolid(dc, box, fill);
    FrameSolid(dc, box, kFlatBorderColor);
    if (checked) {
      // A tick of two strokes, two pixels thick.
      HPEN pen = CreatePen(PS_SOLID, 1, mark);
      HGDIOBJ old = SelectObject(dc, pen);
      // The second pass draws the same two strokes one pixel lower, giving the two-pixel
      // thickness.
      for (int t = 0; t < 2; ++t) {
        MoveToEx(dc, box.left + 3, box.top + 5 + t, nullptr);
        LineTo(dc, box.left + 5, box.top + 7 + t);
        LineTo(dc, box.left + 10, box.top + 2 + t);
      }
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  } else {
    HPEN pen = CreatePen(PS_SOLID, 1, kFlatBorderColor);
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (checked) {
      HBRUSH dot = CreateSolidBrush(mark);
      SelectObject(dc, dot);
      SelectObject(dc, GetStockObject(NULL_PEN));
      // Ellipse leaves out its right and bottom edges, so insets of 4 and 3 pixels centre the dot
      // in the 13-pixel circle.
      Ellipse(dc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
      // The outline brush is selected again before the dot brush is deleted, because the dot brush
      // must not be deleted while it is still selected in the DC.
      SelectObject(dc, brush);
      DeleteObject(dot);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  wchar_t text[256];
  const int n = GetWindowTextW(di.hwndItem, text, 256);
  // The caption starts 17 pixels in: 13 for the box plus a 4-pixel gap.
  RECT textRect{r.left + 17, r.top, r.right, r.bottom};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
  // "&&" in a caption shows one ampersand.
  DrawTextW(dc, text, n, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (di.itemState & ODS_FOCUS) {
    RECT measured = textRect;
    // DT_CALCRECT only measures the text. It moves measured.right to the text's real end, so the
    // focus rectangle hugs the caption and not the whole button.
    DrawTextW(dc, text, n, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    RECT focus{textRect.left - 1, r.top + 1, measured.right + 1, r.bottom - 1};
    DrawFocusRect(dc, &focus);
  }
}

void DrawColorItem(const DRAWITEMSTRUCT& di) {
  HDC dc = di.hDC;
  RECT r = di.rcItem;
  const bool selected = di.itemState & ODS_SELECTED;
  FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An item id of -1 means there is no item to draw, so only the background is painted.
  if (di.itemID == static_cast<UINT>(-1)) return;
  const int32_t color = static_cast<int32_t>(di.itemData);
  // A negative colour is a system colour; its low byte is the index.
  const COLORREF shown = color < 0 ? GetSysColor(color & 0xFF) : static_cast<COLORREF>(color);
  RECT swatch{r.left + 2, r.top + 2, r.left + 16, r.bottom - 2};
  FillSolid(dc, swatch, shown);
  FrameSolid(dc, swatch, RGB(0, 0, 0));
  wchar_t text[64] = {};
  SendMessageW(di.hwndItem, CB_GETLBTEXT, di.itemID, reinterpret_cast<LPARAM>(text));
  RECT textRect{r.left + 20, r.top, r.right, r.bottom};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(dc, text, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

HWND CreatePanel(HWND parent, const RECT& bounds) {
  RegisterOnce(kPanelClass, PanelProc);
  // The panel is created without WS_VISIBLE and stays hidden until its owner shows it.
  // WS_EX_CONTROLPARENT lets the Tab key move into the panel's children.
  return CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                         WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, bounds.left, bounds.top,
                         bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                         Instance(), nullptr);
}

HWND CreateFlatGroupBox(HWND parent, const std::wstring& caption, const RECT& bounds, HFONT font) {
  RegisterOnce(kGroupBoxClass, GroupBoxProc);
  HWND box = CreateWindowExW(WS_EX_CONTROLPARENT, kGroupBoxClass, caption.c_str(),
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, bounds.left,
                             bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                             parent, nullptr, Instance(), nullptr);
  // This message is handled by GroupBoxProc, which keeps the font for painting the caption.
  if (box) SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return box;
}

void MakeFlatEditFrame(HWND edit) { SetWindowSubclass(edit, FlatEditFrameProc, 1, 0); }

void MakeFlatComboFrame(HWND combo) { SetWindowSubclass(combo, FlatComboFrameProc, 1, 0); }

TFlatSpinEdit::TFlatSpinEdit(HWND parent, const RECT& bounds, HFONT font, TSpinBox& box, int id)
    : box_(&box) {
  RegisterOnce(kSpinEditClass, WndProc);
  hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kSpinEditClass, L"",
                          WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, bounds.left, bounds.top,
                          bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), this);
  if (!hwnd_) return;
  const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  // The edit sits 2 pixels inside the frame and leaves room for the arrow buttons on the right. It
  // shares the container's control id, and its notifications reach the container's Handle, not the
  // dialog.
  edit_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 2,
                          2, w - 4 - kSpinButtonWidth, h - 4, hwnd_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
  if (!edit_) return;
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The subclass keeps this object as its reference data, so EditProc can call Step on it.
  SetWindowSubclass(edit_, EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
  Refresh();
}

void TFlatSpinEdit::Refresh() {
  if (!edit_) return;
  const std::wstring text = Widen(box_->Text());
  wchar_t shown[64] = {};
  GetWindowTextW(edit_, shown, 64);
  // SetWindowTextW on the edit raises EN_CHANGE, which hands the text back to the box through
  // Type. The text is set only when it differs from what is shown.
  if (text != shown) SetWindowTextW(edit_, text.c_str());
}

RECT TFlatSpinEdit::ButtonArea() const {
  RECT r;
  GetClientRect(hwnd_, &r);
  return {r.right - 1 - kSpinButtonWidth, r.top + 1, r.right - 1, r.bottom - 1};
}

void TFlatSpinEdit::Step(int delta) {
  // The new value goes through the box's SetValue; Refresh then shows whatever text the box holds
  // after that.
  box_->SetValue(box_->Value() + delta);
  Refresh();
}

LRESULT CALLBACK TFlatSpinEdit::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return RouteToObject<TFlatSpinEdit>(hwnd, msg, wp, lp);
}

LRESULT TFlatSpinEdit::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lp) == edit_) {
        if (HIWORD(wp) == EN_CHANGE) {
          wchar_t text[64] = {};
          const int n = GetWindowTextW(edit_, text, 64);
          std::string ansi;
          // Each character at or above 0x80 becomes '?', so the box only ever receives single-byte
          // text.
          for (int i = 0; i < n; ++i) ansi += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
          box_->Type(ansi);
        } else if (HIWORD(wp) == EN_KILLFOCUS) {
          box_->LoseFocus();
          Refresh();
        }
      }
      // Every WM_COMMAND ends here, so the edit's notifications are not passed any further up.
      return 0;
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      const RECT area = ButtonArea();
      if (!PtInRect(&area, p)) return 0;
      // A press in the upper half of the button area steps up, and one in the lower half steps
      // down. With an area from top 1 to bottom 21, the middle is 11, so a press at y 5 gives +1.
      repeatDelta_ = p.y < (area.top + area.bottom) / 2 ? 1 : -1;
      if (edit_) SetFocus(edit_);
      // One step happens at once. Holding the button repeats the step after 400 ms, and then every
      // 60 ms, because SetTimer with the same id replaces the old timer.
      Step(repeatDelta_);
      SetCapture(hwnd_);
      SetTimer(hwnd_, kRepeatTimer, 400, nullptr);
      return 0;
    }
    case WM_TIMER:
      if (wp == kRepeatTimer && repeatDelta_ != 0) {
        Step(repeatDelta_);
        SetTimer(hwnd_, kRepeatTimer, 60, nullptr);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (repeatDelta_ != 0) {
        repeatDelta_ = 0;
        KillTimer(hwnd_, kRepeatTimer);
        // On WM_CAPTURECHANGED the capture is already gone, so it is released only on the
        // button-up. The WM_CAPTURECHANGED raised by that release finds repeatDelta_ already at 0
        // and does nothing.
        if (msg == WM_LBUTTONUP) ReleaseCapture();
      }
      return 0;
    default: return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

void TFlatSpinEdit::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT r;
  GetClientRect(hwnd_, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  FrameSolid(dc, r, kFlatBorderColor);
  RECT area = ButtonArea();
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  const int middle = (area.top + area.bottom) / 2;
  RECT divider{area.left, area.top, area.left + 1, area.bottom};
  FillSolid(dc, divider, kFlatBorderColor);
  RECT between{area.left, middle, area.right, middle + 1};
  FillSolid(dc, between, kFlatBorderColor);
  // The button area is split at its middle row into an up half and a down half, and one arrow is
  // centred in each half.
  Arrow(dc, {area.left + 1, area.top, area.right, middle}, true, RGB(0, 0, 0));
  Arrow(dc, {area.left + 1, middle + 1, area.right, area.bottom}, false, RGB(0, 0, 0));
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK TFlatSpinEdit::EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                         DWORD_PTR self) {
  // The up and down keys step the value by one, like the arrows. Their key-down messages never
  // reach the edit.
  if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN)) {
    reinterpret_cast<TFlatSpinEdit*>(self)->Step(wp == VK_UP ? 1 : -1);
    return 0;
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace orbel::view
