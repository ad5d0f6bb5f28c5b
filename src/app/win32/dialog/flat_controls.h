// The dialog's flat-style controls, made from the system's standard
// controls: check boxes and radio buttons drawn by us (owner-drawn buttons
// whose state the dialog's model holds), group boxes and tab pages as
// plain container windows, edits and combo boxes framed with one line of
// the flat border colour, an integer spin edit, and the colour picker's
// items with their swatches.
//
// Containers pass their children's notifications (WM_COMMAND, WM_DRAWITEM,
// WM_MEASUREITEM, WM_NOTIFY) on to the top-level window, so the dialog
// handles every control in one place however deeply it is nested.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "dialog/config_form.h"

namespace orbel::view {

// Red, green and blue 143.
inline constexpr COLORREF kFlatBorderColor = 9408399;

// Text as the settings file holds it (UTF-8 when valid, else the system's
// ANSI code page) as the wide text the windows take.
std::wstring Widen(std::string_view text);

// A font of the given character height in pixels.
HFONT MakeFont(const wchar_t* face, int pixelHeight, bool underline);

// The width and height of text in font, in pixels.
SIZE TextSize(HFONT font, const std::wstring& text);

enum class TFlatButtonKind : uint8_t { kCheck, kRadio };
// Paints an owner-drawn button as a flat check box or radio button.
void DrawFlatButton(const DRAWITEMSTRUCT& di, TFlatButtonKind kind, bool checked);

// Paints one item of the colour picker: a swatch and the colour's name.
void DrawColorItem(const DRAWITEMSTRUCT& di);

// A tab page (a plain container) and a flat group box (a container that
// draws its frame and caption).
HWND CreatePanel(HWND parent, const RECT& bounds);
HWND CreateFlatGroupBox(HWND parent, const std::wstring& caption, const RECT& bounds, HFONT font);

// Draws a bordered edit's one-pixel border in the flat colour.
void MakeFlatEditFrame(HWND edit);
// Draws a drop-down list's frame and button flat.
void MakeFlatComboFrame(HWND combo);

// An integer spin edit: a flat-framed box with an edit and two arrow
// buttons, standing for one of the model's spin boxes. Typing goes to the
// box as text; leaving the edit, the arrows and the up and down keys go
// through the box's own rules.
class TFlatSpinEdit {
 public:
  TFlatSpinEdit(HWND parent, const RECT& bounds, HFONT font, TSpinBox& box, int id);
  TFlatSpinEdit(const TFlatSpinEdit&) = delete;
  TFlatSpinEdit& operator=(const TFlatSpinEdit&) = delete;

  HWND Handle() const { return hwnd_; }
  HWND Edit() const { return edit_; }
  // Shows the box's text.
  void Refresh();

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  template <class T>
  friend LRESULT RouteToObject(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  void Detach() {
    hwnd_ = nullptr;
    edit_ = nullptr;
  }
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                   DWORD_PTR self);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Paint();
  void Step(int delta);
  RECT ButtonArea() const;

  TSpinBox* box_;
  HWND hwnd_ = nullptr;
  HWND edit_ = nullptr;
  int repeatDelta_ = 0;
};

}  // namespace orbel::view
