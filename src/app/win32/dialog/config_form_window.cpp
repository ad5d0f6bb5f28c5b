// The settings dialog's window; see config_form_window.h.
//
// Places and sizes are the dialog's design, in pixels, each relative to
// the control's parent: the window, a tab page, or a group box.
#include "app/win32/dialog/config_form_window.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <string>

#include "app/win32/dialog/window_object.h"
#include "dialog/color_box.h"
#include "dialog/form_picture.h"
#include "settings/saver_setting.h"
#include "settings/settings_store.h"

namespace orbel::view {
namespace {

// Registered at most once per process: Create first asks GetClassInfoExW and skips registration
// when the class already exists.
constexpr wchar_t kFormClass[] = L"OrbelConfigForm";
constexpr wchar_t kFormCaption[] = L"Image Saver Setting";

// Ids come in groups, one per page or box, and count up from each group's first value. IsRadio
// depends on kIdNormalize..kIdStretch being the run 1020–1024. That run leaves out kIdPlayMusic
// (1025) and kIdCaption (1026), which are checks.
enum ControlId : int {
  kIdOK = IDOK,
  kIdCancel = 1002,
  kIdPageControl = 1003,
  kIdBackcolor = 1010,
  kIdInterval,
  kIdSpeed,
  kIdNormalize = 1020,
  kIdRandomize,
  kIdOptimization,
  kIdOriginal,
  kIdStretch,
  kIdPlayMusic,
  kIdCaption,
  kIdMouseMove = 1030,
  kIdMousePress,
  kIdKeyboard,
  kIdShowCursor,
  kIdEscKey,
  kIdMemo = 1040,
};

// The frame around the title, author and web address (Shape1): it takes
// its own mouse input, so a press on it does not drag the window.
constexpr RECT kShape1{30, 33, 30 + 396, 33 + 51};
constexpr COLORREF kShape1Pen = 8421440;
constexpr COLORREF kWebsiteColor = 16725815;
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kCaptionColor = RGB(255, 255, 255);
// Every flat button has this height. kComboItemHeight is used both for CB_SETITEMHEIGHT and in
// WM_MEASUREITEM, so the closed box and the list items match.
constexpr int kCheckHeight = 17;
constexpr int kSpinHeight = 21;
constexpr int kComboItemHeight = 15;

// Turns a design place and size into a RECT. For example, Bounds(265, 305, 73, 25) gives {265,
// 305, 338, 330}.
RECT Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// Each control is a child window whose id is passed in the menu slot, so WM_COMMAND and
// WM_DRAWITEM can report it. The font is set without a redraw because nothing is shown yet. A null
// font keeps the control's default. A failed creation returns null.
HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, const RECT& r, HWND parent, int id,
           HFONT font, DWORD exStyle = 0) {
  HWND h =
      CreateWindowExW(exStyle, cls, text, WS_CHILD | style, r.left, r.top, r.right - r.left,
                      r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      GetModuleHandleW(nullptr), nullptr);
  if (h && font) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return h;
}

// True only for the five ids 1020–1024: kIdNormalize, kIdRandomize, kIdOptimization, kIdOriginal
// and kIdStretch. DrawItem draws these as radio buttons and every other flat button as a check.
bool IsRadio(int id) { return id >= kIdNormalize && id <= kIdStretch; }

}  // namespace

// The form's picture is drawn once, here. Paint copies it and the labels are given it, so it must
// exist before Create runs.
TDistributeConfigForm::TDistributeConfigForm(TDistributeConfigModel& model)
    : model_(&model), picture_(DrawFormPicture()) {}

// The window, with all its controls, goes first. The three fonts are deleted only after that,
// because the controls were given them through WM_SETFONT.
TDistributeConfigForm::~TDistributeConfigForm() {
  if (hwnd_) DestroyWindow(hwnd_);
  for (HFONT f : {font_, linkFont_, titleFont_}) {
    if (f) DeleteObject(f);
  }
}

bool TDistributeConfigForm::Create() {
  // The tab control class has to be registered before CreatePages creates WC_TABCONTROLW. Without
  // that, the page control and everything on it would fail to appear.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  if (!GetClassInfoExW(instance, kFormClass, &wc)) {
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = kFormClass;
    if (!RegisterClassExW(&wc)) return false;
  }
  font_ = MakeFont(L"MS Sans Serif", 11, false);
  linkFont_ = MakeFont(L"MS Sans Serif", 12, true);
  titleFont_ = MakeFont(L"Comic Sans MS", 19, false);

  // Centred on the desktop; no border, no title bar: the picture is the
  // whole face. The caption still names the window in the task bar.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kFormPictureWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kFormPictureHeight) / 2;
  // WS_EX_CONTROLPARENT lets IsDialogMessageW move Tab into the controls of child windows that are
  // parents themselves. The this pointer goes in as the creation parameter.
  hwnd_ = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, kFormClass, kFormCaption,
                          WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, left, top,
                          kFormPictureWidth, kFormPictureHeight, nullptr, nullptr, instance, this);
  if (!hwnd_) return false;

  // The model's show handler runs before any control is created from its state. The controls built
  // next are needed by ShowModel, which reads backcolorCb_, the spin edits, the labels and memo_.
  model_->FormShow();
  CreateLabels();
  CreatePages();
  Child(L"BUTTON", L"&OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, Bounds(265, 305, 73, 25),
        hwnd_, kIdOK, font_);
  Child(L"BUTTON", L"&Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Bounds(349, 305, 73, 25),
        hwnd_, kIdCancel, font_);
  // The tooltip is owned by the form, so it goes when the form is destroyed. ShowModel skips every
  // hint when this creation fails and tooltip_ is null.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance, nullptr);
  ShowModel();
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  SetFocus(pageControl_);
  return true;
}

void TDistributeConfigForm::CreateLabels() {
  // All six labels are windows over the form that share its picture. They must exist before
  // ShowModel, which uses each of them without a null check.
  auto make = [&](std::unique_ptr<TLabelWindow>& label) {
    label = std::make_unique<TLabelWindow>(hwnd_, picture_);
  };
  make(textOrbel_);
  make(authorLabel_);
  make(websiteLabel_);
  make(titleLabel_);
  make(textWebsite_);
  make(captionLabel_);
  // Every link label runs _TextWebsiteClick; the model says what it opens.
  authorLabel_->OnClick = [this] { OpenLink(TLinkLabel::kAuthorLabel); };
  websiteLabel_->OnClick = [this] { OpenLink(TLinkLabel::kWebsiteLabel); };
  textWebsite_->OnClick = [this] { OpenLink(TLinkLabel::kTextWebsite); };
}

HWND TDistributeConfigForm::CreateFlatButton(HWND parent, const wchar_t* text, int left, int top,
                                             int id) {
  // The box, a gap and the text as it shows ("&&" shows one ampersand).
  std::wstring shown = text;
  // Removes one ampersand of each pair and searches again just past the one kept. "A && B" becomes
  // "A & B", and "&&&&" becomes "&&".
  for (size_t at = shown.find(L"&&"); at != std::wstring::npos; at = shown.find(L"&&", at + 1))
    shown.erase(at, 1);
  // The width is 17 pixels for the box, the shown text's width, and 4 pixels of margin. A text 100
  // pixels wide gives a button 121 wide.
  const int width = 17 + TextSize(font_, shown).cx + 4;
  HWND h = Child(L"BUTTON", text, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                 Bounds(left, top, width, kCheckHeight), parent, id, font_);
  // Kept as an id and handle pair so ShowChecks can update every flat button after a click.
  flatButtons_.emplace_back(id, h);
  return h;
}

void TDistributeConfigForm::CreatePages() {
  pageControl_ =
      Child(WC_TABCONTROLW, L"", WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
            Bounds(29, 95, 397, 201), hwnd_, kIdPageControl, font_, WS_EX_CONTROLPARENT);
  const wchar_t* names[] = {L"Options", L"Exit Conditions", L"Readme"};
  // Only tabs the model marks visible get an item. shownTabs_ maps each tab's position to its
  // page, so with Exit Conditions hidden, tab 1 is Readme. All three pages are still created
  // below.
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (!model_->TabVisible[i]) continue;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(names[i]);
    SendMessageW(pageControl_, TCM_INSERTITEMW, shownTabs_.size(), reinterpret_cast<LPARAM>(&item));
    shownTabs_.push_back(static_cast<TConfigPage>(i));
  }
  RECT area;
  GetClientRect(pageControl_, &area);
  if (shownTabs_.empty()) {
    // No tab at all: the page fills the control inside its border.
    InflateRect(&area, -4, -4);
  } else {
    // With FALSE, this shrinks the control's client rectangle to the display area under the tabs.
    SendMessageW(pageControl_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  }
  // Every page gets the same area. ShowActivePage then shows only the active one.
  for (HWND& page : pages_) page = CreatePanel(pageControl_, area);
  CreateOptionsPage(pages_[static_cast<size_t>(TConfigPage::kOptions)]);
  CreateExitPage(pages_[static_cast<size_t>(TConfigPage::kExitConditions)]);
  CreateReadmePage(pages_[static_cast<size_t>(TConfigPage::kReadme)]);
}

// Every label has the id -1 and is never addressed again. Sizing it to its text keeps the text
// from being cut in the system's font.
void TDistributeConfigForm::Label(HWND parent, const wchar_t* text, int left, int top) {
  // Sized to its text, as the form's labels are.
  const SIZE size = TextSize(font_, text);
  Child(L"STATIC", text, WS_VISIBLE | SS_NOPREFIX, Bounds(left, top, size.cx, size.cy), parent, -1,
        font_);
}

void TDistributeConfigForm::CreateOptionsPage(HWND page) {
  HWND transition =
      CreateFlatGroupBox(page, L"Transition Setting", Bounds(14, 15, 223, 102), font_);
  Label(transition, L"Background Color: ", 22, 23);
  // The height of 240 is the height of the dropped-down list. The closed box's height is set next.
  backcolorCb_ = Child(
      L"COMBOBOX", L"",
      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
      Bounds(128, 19, 69, 240), transition, kIdBackcolor, font_);
  // A wParam of -1 sets the height of the selection field. The list items get the same height
  // through WM_MEASUREITEM.
  SendMessageW(backcolorCb_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kComboItemHeight);
  MakeFlatComboFrame(backcolorCb_);
  Label(transition, L"Redraw interval (sec):", 22, 50);
  // Each spin edit works on the model's state for its value. ShowModel calls Refresh on both once
  // that state is final.
  intervalEdit_ = std::make_unique<TFlatSpinEdit>(transition, Bounds(140, 46, 57, kSpinHeight),
                                                  font_, model_->IntervalEdit, kIdInterval);
  Label(transition, L"Transition Speed:", 22, 75);
  speedEdit_ = std::make_unique<TFlatSpinEdit>(transition, Bounds(140, 72, 57, kSpinHeight), font_,
                                               model_->SpeedEdit, kIdSpeed);

  HWND sequence = CreateFlatGroupBox(page, L"Image Sequence", Bounds(252, 15, 121, 74), font_);
  CreateFlatButton(sequence, L"Normalize", 8, 20, kIdNormalize);
  CreateFlatButton(sequence, L"Shuffle", 8, 40, kIdRandomize);
  // These two checks sit on the page itself, not in a group box. Their ids fall outside the radio
  // range, so they toggle on their own.
  CreateFlatButton(page, L"Play background music", 24, 126, kIdPlayMusic);
  CreateFlatButton(page, L"Show Image Caption", 24, 146, kIdCaption);
  // The sequence box spans y 15–89 and this one spans 79–159, so they share 10 pixels.
  HWND size = CreateFlatGroupBox(page, L"Image Size", Bounds(252, 79, 121, 80), font_);
  CreateFlatButton(size, L"Optimization", 8, 20, kIdOptimization);
  CreateFlatButton(size, L"Original Size", 8, 38, kIdOriginal);
  CreateFlatButton(size, L"Stretch to Screen", 8, 56, kIdStretch);
  // The two boxes overlap by design; the later one is drawn over the
  // earlier one's lower edge.
  SetWindowPos(size, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TDistributeConfigForm::CreateExitPage(HWND page) {
  HWND box = CreateFlatGroupBox(page, L"Saver Exit Conditions", Bounds(18, 11, 255, 96), font_);
  CreateFlatButton(box, L"Mouse Move Event", 20, 21, kIdMouseMove);
  CreateFlatButton(box, L"Mouse Button Press", 20, 45, kIdMousePress);
  CreateFlatButton(box, L"Keyboard Button Press", 20, 69, kIdKeyboard);
  // The "&&" shows as one ampersand. CreateFlatButton sizes the button to that shown text.
  CreateFlatButton(page, L"Show mouse cursor && Ignore mouse events", 30, 115, kIdShowCursor);
  CreateFlatButton(page, L"Exit only when press ESC key ", 30, 136, kIdEscKey);
}

void TDistributeConfigForm::CreateReadmePage(HWND page) {
  RECT r;
  // The memo takes the page's whole client area, which CreatePages set before this call.
  GetClientRect(page, &r);
  memo_ = Child(L"EDIT", L"",
                WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                    ES_AUTOVSCROLL,
                r, page, kIdMemo, font_);
  if (memo_) MakeFlatEditFrame(memo_);
}

// Maps a control id to the model's state for its flat button. It returns null for OK, Cancel, the
// combo box and the spin edits, and ShowChecks and DrawItem skip those.
TCheckState* TDistributeConfigForm::CheckOf(int id) {
  TDistributeConfigModel& m = *model_;
  switch (id) {
    case kIdNormalize: return &m.NormalizeRadio;
    case kIdRandomize: return &m.RandomizeRadio;
    case kIdOptimization: return &m.OptimizationRadio;
    case kIdOriginal: return &m.OriginalRadio;
    case kIdStretch: return &m.StretchRadio;
    case kIdPlayMusic: return &m.PlayMusicCheck;
    case kIdCaption: return &m.CaptionCheck;
    case kIdMouseMove: return &m.MouseMoveCheck;
    case kIdMousePress: return &m.MousePressCheck;
    case kIdKeyboard: return &m.KeyboardCheck;
    case kIdShowCursor: return &m.ShowCursorCheck;
    case kIdEscKey: return &m.EscKeyCheck;
    default: return nullptr;
  }
}

void TDistributeConfigForm::ShowModel() {
  const TDistributeConfigModel& m = *model_;
  const TLabelLook plain{font_, RGB(0, 0, 0), false, false};
  const TLabelLook link{linkFont_, kWebsiteColor, true, true};
  TLabelLook author = m.AuthorLabel.IsLink ? link : plain;
  author.RightAligned = true;
  textOrbel_->Set(Widen(m._Textorbel.Text), {font_, kGrey, false, false}, 33, 308, true);
  authorLabel_->Set(Widen(m.AuthorLabel.Text), author, 272, m.AuthorLabel.Top, false, 144, 13);
  websiteLabel_->Set(Widen(m.WebsiteLabel.Text), link, 140, m.WebsiteLabel.Top, false, 276, 13);
  titleLabel_->Set(Widen(m.title_label.Text), {titleFont_, RGB(0, 0, 0), false, false}, 40, 36,
                   true);
  // The address follows "- Powered by" at its place, or just after it where
  // the system's font makes that text wider than designed.
  RECT poweredBy{};
  // The label's screen rectangle is mapped into the form's client coordinates, where the labels
  // are placed. If "- Powered by" ends at x 120, the address starts at 124. If it ends at 90, the
  // address stays at 98.
  GetWindowRect(textOrbel_->Handle(), &poweredBy);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&poweredBy), 2);
  const int websiteLeft = m._Textorbel.Visible ? std::max<int>(98, poweredBy.right + 4) : 98;
  textWebsite_->Set(Widen(m._TextWebsite.Text), {linkFont_, kGrey, false, true}, websiteLeft, 308,
                    true);
  captionLabel_->Set(Widen(m.CaptionLabel.Text), {font_, kCaptionColor, false, false}, 44, 8, true);
  const std::pair<TLabelWindow*, const TLabelState*> labels[] = {
      {textOrbel_.get(), &m._Textorbel},      {authorLabel_.get(), &m.AuthorLabel},
      {websiteLabel_.get(), &m.WebsiteLabel}, {titleLabel_.get(), &m.title_label},
      {textWebsite_.get(), &m._TextWebsite},  {captionLabel_.get(), &m.CaptionLabel}};
  // Each label's visibility comes from the model. A hint is added only for a link label with a
  // non-empty hint. TTF_SUBCLASS lets the tooltip watch the mouse on the label window itself.
  for (const auto& [window, state] : labels) {
    window->SetVisible(state->Visible);
    if (!tooltip_ || !state->IsLink || state->Hint.empty()) continue;
    const std::wstring hint = Widen(state->Hint);
    TTTOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = hwnd_;
    ti.uId = reinterpret_cast<UINT_PTR>(window->Handle());
    ti.lpszText = const_cast<wchar_t*>(hint.c_str());
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  // The model's pause, in milliseconds, is used as the tooltip's initial delay.
  if (tooltip_) SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, m.HintPauseMs);

  // The colour picker: the named colours, and the stored one when it has
  // no name.
  const std::vector<TColorItem> colors = ColorBoxItems(m.BackcolorCb);
  for (const TColorItem& c : colors) {
    const std::wstring name = Widen(c.Name);
    const LRESULT at =
        SendMessageW(backcolorCb_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // CB_ADDSTRING returns a negative value on failure. In that case the item gets no data.
    if (at >= 0) SendMessageW(backcolorCb_, CB_SETITEMDATA, at, static_cast<LPARAM>(c.Color));
  }
  SendMessageW(backcolorCb_, CB_SETCURSEL, ColorBoxIndex(m.BackcolorCb), 0);
  intervalEdit_->Refresh();
  speedEdit_->Refresh();

  // The read-me decoded as one text, as the settings file's values are.
  std::string readme;
  // The lines are joined with CR LF, the break a multiline edit control shows as a new line.
  for (size_t i = 0; i < m.Memo1.size(); ++i) {
    if (i) readme += "\r\n";
    readme += m.Memo1[i];
  }
  // A limit of 0 lifts the edit control's default text limit, so a long read-me is not cut off.
  SendMessageW(memo_, EM_SETLIMITTEXT, 0, 0);
  SetWindowTextW(memo_, Widen(readme).c_str());

  ShowChecks();
  ShowActivePage();
}

// Enabled and visible states come from the model. SW_SHOWNA shows a button without activating it.
// The invalidation makes each owner-drawn button redraw from its current Checked state.
void TDistributeConfigForm::ShowChecks() {
  for (const auto& [id, h] : flatButtons_) {
    const TCheckState* state = CheckOf(id);
    if (!state) continue;
    EnableWindow(h, state->Enabled);
    ShowWindow(h, state->Visible ? SW_SHOWNA : SW_HIDE);
    InvalidateRect(h, nullptr, FALSE);
  }
}

// TCM_SETCURSEL sends no TCN_SELCHANGE, so the pages are shown here directly. When the active page
// has no visible tab, no tab is selected, but the page is still shown.
void TDistributeConfigForm::ShowActivePage() {
  const TConfigPage active = model_->ActivePage;
  for (size_t i = 0; i < shownTabs_.size(); ++i) {
    if (shownTabs_[i] == active) SendMessageW(pageControl_, TCM_SETCURSEL, i, 0);
  }
  for (size_t i = 0; i < pages_.size(); ++i)
    ShowWindow(pages_[i], static_cast<TConfigPage>(i) == active ? SW_SHOWNA : SW_HIDE);
}

LRESULT CALLBACK TDistributeConfigForm::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return RouteToObject<TDistributeConfigForm>(hwnd, msg, wp, lp);
}

LRESULT TDistributeConfigForm::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Paint covers the whole client area with the picture, so erasing first would only add a
    // flash.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // Only the uncovered picture gets here: every control is a window
      // of its own, and the frame takes its own presses.
      const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      if (PtInRect(&kShape1, p)) return 0;
      dragging_ = true;
      press_ = p;
      // The capture keeps mouse moves and the release coming after the mouse leaves the window.
      SetCapture(hwnd_);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) {
        // The window moves under the mouse, so the press point stays where
        // the mouse holds the picture.
        RECT r;
        GetWindowRect(hwnd_, &r);
        const int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
        // With the press at (50, 40) and the mouse now at (60, 45), the window moves 10 pixels
        // right and 5 down.
        SetWindowPos(hwnd_, nullptr, r.left + x - press_.x, r.top + y - press_.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (dragging_) {
        dragging_ = false;
        ReleaseCapture();
      }
      return 0;
    // Losing the capture ends the drag, even without a button-up.
    case WM_CAPTURECHANGED: dragging_ = false; return 0;
    case WM_COMMAND: Command(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)); return 0;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (hdr->hwndFrom == pageControl_ && hdr->code == TCN_SELCHANGE) {
        const LRESULT at = SendMessageW(pageControl_, TCM_GETCURSEL, 0, 0);
        // The selection is checked against shownTabs_ before it is used as an index. A failed
        // query returns -1 and changes nothing.
        if (at >= 0 && static_cast<size_t>(at) < shownTabs_.size()) {
          model_->ActivePage = shownTabs_[static_cast<size_t>(at)];
          ShowActivePage();
        }
      }
      return 0;
    }
    case WM_DRAWITEM: DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_MEASUREITEM:
      // Every owner-drawn item measured here gets the same fixed height, which matches the combo's
      // selection field.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = kComboItemHeight;
      return TRUE;
    case WM_CLOSE:
      // Closed from the task bar or with Alt+F4: as Cancel.
      model_->Button1Click();
      Close();
      return 0;
    // Ends the loop in RunConfigForm, whichever way the window was closed.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd_, msg, wp, lp);
  }
}

void TDistributeConfigForm::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = picture_.Width();
  // A negative height makes the DIB top-down, so row 0 is the picture's top row. At 24 bits a
  // pixel, GDI expects each row padded to a multiple of four bytes, so picture_'s data must follow
  // that layout.
  bi.bmiHeader.biHeight = -picture_.Height();
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(dc, 0, 0, picture_.Width(), picture_.Height(), 0, 0, picture_.Width(),
                picture_.Height(), picture_.Data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  // With the hollow brush, only the frame's outline is drawn and the picture inside it still
  // shows. The pen is selected out before it is deleted.
  HPEN pen = CreatePen(PS_SOLID, 1, kShape1Pen);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, kShape1.left, kShape1.top, kShape1.right, kShape1.bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  EndPaint(hwnd_, &ps);
}

void TDistributeConfigForm::Command(int id, int code, HWND control) {
  TDistributeConfigModel& m = *model_;
  switch (id) {
    case kIdOK:
      // Stores and writes; a failed write (a read-only file) is not
      // reported: the dialog closes as usual.
      (void)m._BtnOKClick();
      Close();
      return;
    case kIdCancel:
      m.Button1Click();
      Close();
      return;
    case kIdBackcolor:
      // Only a change of selection is stored. The item data is the COLORREF that ShowModel
      // attached to each entry.
      if (code == CBN_SELCHANGE) {
        const LRESULT at = SendMessageW(backcolorCb_, CB_GETCURSEL, 0, 0);
        if (at >= 0)
          m.BackcolorCb = static_cast<int32_t>(SendMessageW(backcolorCb_, CB_GETITEMDATA, at, 0));
      }
      return;
    default: break;
  }
  // Owner-drawn buttons report a quick second click as a double click.
  if (code != BN_CLICKED && code != BN_DOUBLECLICKED) return;
  switch (id) {
    case kIdNormalize: m.ClickSequenceRadio(TSequenceRadio::kNormalize); break;
    case kIdRandomize: m.ClickSequenceRadio(TSequenceRadio::kRandomize); break;
    case kIdOptimization: m.ClickSizeRadio(TSizeRadio::kOptimization); break;
    case kIdOriginal: m.ClickSizeRadio(TSizeRadio::kOriginal); break;
    case kIdStretch: m.ClickSizeRadio(TSizeRadio::kStretch); break;
    case kIdMouseMove: m.ClickExitCheck(TExitCheck::kMouseMove); break;
    case kIdMousePress: m.ClickExitCheck(TExitCheck::kMousePress); break;
    case kIdKeyboard: m.ClickExitCheck(TExitCheck::kKeyboard); break;
    case kIdShowCursor: m.ClickExitCheck(TExitCheck::kShowCursor); break;
    case kIdEscKey: m.ClickExitCheck(TExitCheck::kEscKey); break;
    case kIdPlayMusic: m.ClickOptionCheck(TOptionCheck::kPlayMusic); break;
    case kIdCaption: m.ClickOptionCheck(TOptionCheck::kCaption); break;
    // Ids with no click action return here, so nothing is redrawn for them.
    default: return;
  }
  (void)control;
  // One click can change other buttons too, such as the other radio of a pair, so every flat
  // button is refreshed.
  ShowChecks();
}

void TDistributeConfigForm::DrawItem(const DRAWITEMSTRUCT& di) {
  if (di.CtlType == ODT_COMBOBOX) {
    DrawColorItem(di);
    return;
  }
  // An owner-drawn control with no check state is left undrawn.
  if (const TCheckState* state = CheckOf(static_cast<int>(di.CtlID)))
    DrawFlatButton(
        di, IsRadio(static_cast<int>(di.CtlID)) ? TFlatButtonKind::kRadio : TFlatButtonKind::kCheck,
        state->Checked);
}

void TDistributeConfigForm::OpenLink(TLinkLabel label) {
  // Only what the model approves (a web or mail address) reaches the
  // system's handler; anything else opens nothing.
  const Result<std::string> target = model_->_TextWebsiteClick(label);
  if (!target) return;
  const std::wstring address = Widen(*target);
  // ShellExecuteW's result is not checked. A failed open shows nothing.
  ShellExecuteW(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOW);
}

// Destroying the window sends WM_DESTROY, which posts the quit message that ends RunConfigForm's
// loop.
void TDistributeConfigForm::Close() {
  if (hwnd_) DestroyWindow(hwnd_);
}

void RunConfigForm() {
  // The shell's handlers for web and mail addresses may be COM objects.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  {
    // The inner scope destroys the form and the model before CoUninitialize runs.
    TDistributeConfigModel model(SaverSetting, SettingsStore());
    TDistributeConfigForm form(model);
    if (form.Create()) {
      MSG msg;
      // The loop stops on WM_QUIT, where GetMessageW returns 0, and on an error, where it returns
      // -1.
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Tab moves between controls and Enter presses the default
        // button (OK); Esc is bound to nothing.
        HWND h = form.Handle();
        if (h && IsDialogMessageW(h, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace orbel::view
