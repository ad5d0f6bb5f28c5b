// The form window: window class, painting of hosted controls, mouse
// tracking.
#include "hosts/win32/form_window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "components/graphics.h"
#include "hosts/win32/back_buffer.h"

namespace orbel::platform {
namespace {

constexpr char kClassName[] = "OrbelForm";

// The system reads this DIB's rows at the DWORD-aligned stride for the given width, so memory
// passed with it must use that stride.
BITMAPINFO TopDownInfo(int32_t width, int32_t height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down rows, as a Bitmap holds them
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  return bi;
}

// Canvas on the paint DC for one control. Paint has already cut the DC's clip region to the
// control and the update region, and origin_ is the control's top-left corner in client
// coordinates.
class GdiControlCanvas final : public TControlCanvas {
 public:
  // back (null: none) holds the client area.
  GdiControlCanvas(HDC dc, POINT origin, TBackBuffer* back)
      : dc_(dc), origin_(origin), back_(back) {}

  void Draw(int32_t x, int32_t y, const TBitmap& src) override {
    const Bitmap& s = src.Pixels();
    if (s.Empty()) return;
    // Only the part inside the clip box (update region and control) is sent.
    RECT clip;
    if (GetClipBox(dc_, &clip) == NULLREGION) return;
    const Rect placed = Rect::FromXYWH(origin_.x + x, origin_.y + y, s.Width(), s.Height());
    const Rect part = placed.Intersected({clip.left, clip.top, clip.right, clip.bottom});
    if (part.IsEmpty()) return;
    // Offset of the visible part inside the source. For example, placed at (100,50) and a clip box
    // from (120,50) give sx 20, sy 0.
    const int32_t sx = part.Left - placed.Left, sy = part.Top - placed.Top;
    if (!src.Transparent && back_ && back_->Holds(part)) {
      // The part is converted into the back buffer; the copy to the window
      // is clipped to the update region by the paint's clip region. (Reading
      // that region to convert less cost more than converting the box.)
      GdiFlush();
      back_->Put(s, sx, sy, part);
      BitBlt(dc_, part.Left, part.Top, part.Width(), part.Height(), back_->Dc(), part.Left,
             part.Top, SRCCOPY);
      return;
    }
    if (!src.Transparent) {
      // A top-down DIB that starts at the first row of the part, so the
      // source rectangle's vertical origin is plainly 0.
      const BITMAPINFO bi = TopDownInfo(s.Width(), part.Height());
      // Passing s.Row(sy) makes the part's first row the DIB's first row. The width s.Width()
      // keeps the source's row stride.
      StretchDIBits(dc_, part.Left, part.Top, part.Width(), part.Height(), sx, 0, part.Width(),
                    part.Height(), s.Row(sy), &bi, DIB_RGB_COLORS, SRCCOPY);
      return;
    }
    // Used for transparent bitmaps, and for opaque ones when there is no back buffer.
    DrawTransparent(part, sx, sy, s, ColorToRGB(src.TransparentColor));
  }

  void FillRect(const Rect& r, TColor color) override {
    RECT clip;
    if (GetClipBox(dc_, &clip) == NULLREGION) return;
    const Rect part = r.Offsetted(origin_.x, origin_.y)
                          .Intersected({clip.left, clip.top, clip.right, clip.bottom});
    if (part.IsEmpty()) return;
    if (back_ && back_->Holds(part)) {
      // Through the back buffer, so the colour's pixels are those of a
      // bitmap of that colour drawn here.
      GdiFlush();
      back_->Fill(part, color);
      BitBlt(dc_, part.Left, part.Top, part.Width(), part.Height(), back_->Dc(), part.Left,
             part.Top, SRCCOPY);
      return;
    }
    const RECT rc{part.Left, part.Top, part.Right, part.Bottom};
    // Used when there is no back buffer or it does not hold part. If the brush cannot be made,
    // nothing is drawn.
    if (HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(color))) {
      ::FillRect(dc_, &rc, brush);
      DeleteObject(brush);
    }
  }

  Rect ClipRect() const override {
    RECT clip;
    // An empty clip region gives an empty rectangle. Otherwise the clip box is returned in control
    // coordinates.
    if (GetClipBox(dc_, &clip) == NULLREGION) return {0, 0, 0, 0};
    return Rect{clip.left, clip.top, clip.right, clip.bottom}.Offsetted(-origin_.x, -origin_.y);
  }

 private:
  // Copies the part into a DIB of just its size, at that DIB's stride, then blits it so that
  // pixels equal to key are skipped. If the DIB cannot be made, nothing is drawn.
  void DrawTransparent(const Rect& part, int32_t sx, int32_t sy, const Bitmap& s, TColor key) {
    const BITMAPINFO bi = TopDownInfo(part.Width(), part.Height());
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) return;
    const size_t stride = Bitmap::StrideFor(part.Width());
    for (int32_t row = 0; row < part.Height(); ++row)
      std::memcpy(static_cast<uint8_t*>(bits) + row * stride,
                  s.Row(sy + row) + static_cast<size_t>(sx) * 3,
                  static_cast<size_t>(part.Width()) * 3);
    HDC mem = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(mem, dib);
    GdiTransparentBlt(dc_, part.Left, part.Top, part.Width(), part.Height(), mem, 0, 0,
                      part.Width(), part.Height(), static_cast<UINT>(key));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
  }

  HDC dc_;
  POINT origin_;
  TBackBuffer* back_;
};

}  // namespace

TFormWindow::TFormWindow(const Options& options)
    : Color(options.Color), back_(std::make_unique<TBackBuffer>()) {
  // A function-local static, so the class is registered once per process, on the first
  // construction. The result is not checked.
  static const ATOM atom = [] {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &TFormWindow::WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc);
  }();
  (void)atom;
  const Rect& b = options.Bounds;
  // this is the creation parameter, which WndProc binds to the window on WM_NCCREATE.
  CreateWindowExA(options.ExStyle, kClassName, options.Caption.c_str(), options.Style, b.Left,
                  b.Top, b.Width(), b.Height(), options.Parent, nullptr, GetModuleHandleA(nullptr),
                  this);
}

TFormWindow::~TFormWindow() {
  if (hwnd_) {
    // Unbinding first sends the messages DestroyWindow causes to DefWindowProcA, not to this
    // object while it is being destroyed.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void TFormWindow::Show(int how) {
  if (hwnd_) ShowWindow(hwnd_, how);
}

Rect TFormWindow::ClientRect() const {
  RECT r{0, 0, 0, 0};
  if (hwnd_) GetClientRect(hwnd_, &r);
  return {r.left, r.top, r.right, r.bottom};
}

void TFormWindow::InvalidateRect(const Rect& r, bool erase) {
  if (!hwnd_ || r.IsEmpty()) return;
  const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  ::InvalidateRect(hwnd_, &rc, erase ? TRUE : FALSE);
}

void TFormWindow::Update() {
  if (hwnd_) UpdateWindow(hwnd_);
}

LRESULT CALLBACK TFormWindow::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages that arrive before WM_NCCREATE find no object and get default handling.
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<TFormWindow*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TFormWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, msg, wp, lp);
  // Nothing may unwind through the system's dispatch: a failing handler
  // loses its message, the window lives on.
  try {
    return self->Handle(msg, wp, lp);
  } catch (...) {
    return 0;
  }
}

LRESULT TFormWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  if (OnMessage) {
    if (const std::optional<LRESULT> answer = OnMessage(msg, wp, lp)) return *answer;
  }
  switch (msg) {
    // Returning 1 tells the system the background has been erased.
    case WM_ERASEBKGND: EraseBackground(reinterpret_cast<HDC>(wp)); return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE: AlignControls(); return 0;
    case WM_MOUSEMOVE:
      // Going through int16_t keeps negative coordinates, which a move outside the client area can
      // carry.
      MouseMovedTo({static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))});
      return 0;
    case WM_MOUSELEAVE:
      // The system ends leave tracking when it sends WM_MOUSELEAVE, so the next move arms it
      // again.
      tracking_ = false;
      MouseLeft();
      return 0;
    case WM_CLOSE:
      if (OnClose) OnClose();
      // OnClose cannot stop the close: the window is destroyed after it returns.
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      if (OnDestroy) OnDestroy();
      return 0;
    case WM_NCDESTROY: {
      // Default handling runs first, then the object is unbound. After that no message reaches it
      // and Alive() is false.
      const LRESULT r = DefWindowProcA(hwnd_, msg, wp, lp);
      SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      // The hovered control is dropped without CMMouseLeave.
      hover_ = nullptr;
      return r;
    }
    default: return DefWindowProcA(hwnd_, msg, wp, lp);
  }
}

void TFormWindow::EraseBackground(HDC dc) {
  // The excluded rectangles are undone by RestoreDC, so the WM_PAINT that follows sees the DC's
  // own clip.
  const int saved = SaveDC(dc);
  for (TGraphicControl* c : Controls()) {
    if (!c->Visible() || !(c->Opaque() || c->WMEraseBkgnd() != 0)) continue;
    const Rect b = c->BoundsRect();
    ExcludeClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
  }
  const TColor rgb = ColorToRGB(Color);
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(rgb));
  RECT client;
  GetClientRect(hwnd_, &client);
  // Only the whole client rectangle is filled. The DC's clip, meaning the update region minus the
  // excluded controls, limits what changes.
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  RestoreDC(dc, saved);
}

void TFormWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  if (!dc) return;
  const Rect update{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
  const Rect client = ClientRect();
  TBackBuffer* back =
      UseBackBuffer && back_->Ensure(dc, client.Width(), client.Height()) ? back_.get() : nullptr;
  try {
    ForEachControlIn(update, [&](TGraphicControl& c) {
      const Rect b = c.BoundsRect();
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
      GdiControlCanvas canvas(dc, {b.Left, b.Top}, back);
      // On a throw the DC is restored and the paint ended before the exception moves on to
      // WndProc. Either missing would leave the DC or the paint unbalanced.
      try {
        c.WMPaint(canvas);
      } catch (...) {
        RestoreDC(dc, saved);
        throw;
      }
      RestoreDC(dc, saved);
    });
  } catch (...) {
    EndPaint(hwnd_, &ps);
    throw;
  }
  EndPaint(hwnd_, &ps);
}

void TFormWindow::MouseMovedTo(POINT p) {
  if (!tracking_) {
    TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE, hwnd_, 0};
    // Asks for one WM_MOUSELEAVE. If that fails, tracking_ stays false and the next move tries
    // again.
    tracking_ = TrackMouseEvent(&t) != FALSE;
  }
  TGraphicControl* under = nullptr;
  for (TGraphicControl* c : Controls())
    if (c->Visible() && c->BoundsRect().Contains({p.x, p.y})) under = c;  // topmost: last
  if (under == hover_) return;
  // The old control gets its leave before the new one gets its enter.
  MouseLeft();
  hover_ = under;
  if (hover_) hover_->CMMouseEnter();
}

void TFormWindow::MouseLeft() {
  TGraphicControl* was = hover_;
  // Cleared before the call, so a handler that moves the mouse state sees no hovered control.
  hover_ = nullptr;
  // It may have left the window's list since it was entered.
  if (was && std::find(Controls().begin(), Controls().end(), was) != Controls().end())
    was->CMMouseLeave();
}

}  // namespace orbel::platform
