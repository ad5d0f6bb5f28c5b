// A label of the settings dialog as a child window of its own: it paints
// the part of the dialog's picture it covers and its text over it (so it
// looks transparent on the drawn window), takes its own mouse input (a
// click on a label never drags the dialog) and, as a link, shows the hand
// cursor and runs its click handler.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "raster/bitmap.h"

namespace orbel::view {

struct TLabelLook {
  HFONT Font = nullptr;
  COLORREF Color = 0;
  bool RightAligned = false;
  bool Link = false;  // hand cursor; clicks run OnClick
};

class TLabelWindow {
 public:
  // picture: the parent's face, painted under the text; the label's place
  // on it is its place in the parent.
  TLabelWindow(HWND parent, const Bitmap& picture);
  TLabelWindow(const TLabelWindow&) = delete;
  TLabelWindow& operator=(const TLabelWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  // Places the label: with autoSize the window takes the text's size,
  // otherwise width x height.
  void Set(const std::wstring& text, const TLabelLook& look, int left, int top, bool autoSize,
           int width = 0, int height = 0);
  void SetVisible(bool visible);

  std::function<void()> OnClick;

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  template <class T>
  friend LRESULT RouteToObject(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  void Detach() { hwnd_ = nullptr; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Paint();

  const Bitmap* picture_;
  HWND hwnd_ = nullptr;
  std::wstring text_;
  TLabelLook look_;
  bool pressed_ = false;
};

}  // namespace orbel::view
