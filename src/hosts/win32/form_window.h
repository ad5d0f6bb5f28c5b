// TFormWindow: a top-level (or child) window that hosts graphic controls,
// the way a form of the component library does.
//
// Painting: the window keeps the system's update region. WM_ERASEBKGND
// fills it with the form's colour except under controls that cover their
// area (opaque, or answering the erase message themselves); WM_PAINT hands
// every control meeting the update area a canvas on the paint DC, clipped to
// the control and to the update region, so a control repaints only what was
// invalidated. The canvas converts the clip box of our 24-bit Bitmaps into
// the window's 32-bit back buffer and copies it to the DC with BitBlt (see
// back_buffer.h; StretchDIBits of the clip box when the buffer cannot be
// made), or, for a transparent bitmap, uses GdiTransparentBlt.
//
// Mouse: the control under the pointer gets CMMouseEnter / CMMouseLeave.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "components/control.h"

namespace orbel::platform {

class TBackBuffer;

class TFormWindow final : public TWinControl {
 public:
  struct Options {
    std::string Caption;
    Rect Bounds{0, 0, 320, 240};  // outer window rectangle, screen coordinates
    DWORD Style = WS_OVERLAPPEDWINDOW;
    DWORD ExStyle = 0;
    HWND Parent = nullptr;
    TColor Color = static_cast<TColor>(0x8000000F);  // the face colour of buttons
  };

  explicit TFormWindow(const Options& options);
  ~TFormWindow() override;

  HWND Handle() const { return hwnd_; }
  // False once the window was destroyed (closed by the user or the system).
  bool Alive() const { return hwnd_ != nullptr; }
  void Show(int how = SW_SHOW);
  bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
  // Asks the window to close, as the system's close command does.
  void Close() {
    if (hwnd_) SendMessageA(hwnd_, WM_CLOSE, 0, 0);
  }

  Rect ClientRect() const override;
  void InvalidateRect(const Rect& r, bool erase) override;
  void Update() override;

  TColor Color;
  // Paint through the 32-bit back buffer (on by default); off, controls'
  // bitmaps go to the window with StretchDIBits. For measuring the two.
  bool UseBackBuffer = true;
  // Runs when the window is closed (WM_CLOSE), before it is destroyed.
  std::function<void()> OnClose;
  // Runs when the window is being destroyed (by Close, or with its parent).
  std::function<void()> OnDestroy;
  // Sees every message the window procedure gets first; an answer keeps it
  // from the window's own handling.
  std::function<std::optional<LRESULT>(UINT msg, WPARAM wp, LPARAM lp)> OnMessage;

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Paint();
  void EraseBackground(HDC dc);
  void MouseMovedTo(POINT p);
  void MouseLeft();

  HWND hwnd_ = nullptr;
  std::unique_ptr<TBackBuffer> back_;
  TGraphicControl* hover_ = nullptr;
  bool tracking_ = false;
};

}  // namespace orbel::platform
