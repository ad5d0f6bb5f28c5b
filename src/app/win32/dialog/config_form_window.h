// TDistributeConfigForm: the settings dialog's window on Windows, a thin
// view of TDistributeConfigModel. The model holds every control's state and
// rule; this window creates the controls at their places, copies the
// model's values into them, forwards the user's edits and clicks to the
// model, and does only what needs the system: painting the window picture,
// dragging the borderless window, opening an address the model approved.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <vector>

#include "app/win32/dialog/flat_controls.h"
#include "app/win32/dialog/label_window.h"
#include "dialog/config_form.h"
#include "raster/bitmap.h"

namespace orbel::view {

class TDistributeConfigForm {
 public:
  explicit TDistributeConfigForm(TDistributeConfigModel& model);
  ~TDistributeConfigForm();
  TDistributeConfigForm(const TDistributeConfigForm&) = delete;
  TDistributeConfigForm& operator=(const TDistributeConfigForm&) = delete;

  // Creates the window and its controls, runs FormShow and shows the
  // window at the centre of the desktop. False when the window could not
  // be made.
  bool Create();
  HWND Handle() const { return hwnd_; }

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  template <class T>
  friend LRESULT RouteToObject(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND hwnd) { hwnd_ = hwnd; }
  void Detach() { hwnd_ = nullptr; }
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);

  void CreateLabels();
  void CreatePages();
  void CreateOptionsPage(HWND page);
  void CreateExitPage(HWND page);
  void CreateReadmePage(HWND page);
  void Label(HWND parent, const wchar_t* text, int left, int top);
  HWND CreateFlatButton(HWND parent, const wchar_t* text, int left, int top, int id);
  TCheckState* CheckOf(int id);
  void ShowModel();
  void ShowChecks();
  void ShowActivePage();
  void Paint();
  void Command(int id, int code, HWND control);
  void DrawItem(const DRAWITEMSTRUCT& di);
  void OpenLink(TLinkLabel label);
  void Close();

  TDistributeConfigModel* model_;
  Bitmap picture_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr, linkFont_ = nullptr, titleFont_ = nullptr;
  HWND tooltip_ = nullptr;
  std::unique_ptr<TLabelWindow> textOrbel_, authorLabel_, websiteLabel_, titleLabel_, textWebsite_,
      captionLabel_;
  HWND pageControl_ = nullptr;
  std::array<HWND, 3> pages_{};  // by TConfigPage
  std::vector<TConfigPage> shownTabs_;
  HWND backcolorCb_ = nullptr, memo_ = nullptr;
  std::unique_ptr<TFlatSpinEdit> intervalEdit_, speedEdit_;
  // The owner-drawn check boxes and radio buttons, by control id.
  std::vector<std::pair<int, HWND>> flatButtons_;
  bool dragging_ = false;
  POINT press_{0, 0};
};

// The settings mode's main window: shows the dialog over the process's
// settings and runs the message loop until it closes.
void RunConfigForm();

}  // namespace orbel::view
