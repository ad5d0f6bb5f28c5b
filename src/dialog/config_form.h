// The settings dialog as plain values: every control's state (texts, ticks,
// spin values, enabled and visible flags, link targets) and its event
// handlers as methods. The window on each system is a thin view that copies
// these values into its controls and forwards clicks here, so every rule of
// the dialog is tested natively without a window.
//
// The model works on the settings record and the store that read it: OK
// copies the controls into the record and writes the file, Cancel leaves
// both alone. A link click never starts anything itself; it answers with
// the address the view may hand to the system's default handler, and only
// web and mail addresses are ever answered (a settings file must not be
// able to make the dialog start a program).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "dialog/picture_list.h"
#include "settings/saver_setting.h"
#include "settings/settings_store.h"

namespace orbel {

// The web address of the tool that makes these savers, shown (and opened)
// by the "Powered by" line. Our own constant: no setting changes it.
inline constexpr std::string_view kAuthoringToolWebsite = "https://orbel.example.org/";

// Tops of the two lines inside the frame: the author's name above, the web
// address below. With neither a web address nor an e-mail address the
// author's name takes the lower line.
inline constexpr int kAuthorLineTop = 48;
inline constexpr int kWebsiteLineTop = 63;

// The hint pause the dialog asks of the application, in milliseconds.
inline constexpr int kDialogHintPauseMs = 100;

// At most this many characters of a web address are shown after its
// "http://" prefix.
inline constexpr size_t kShownAddressLength = 100;

struct TLabelState {
  std::string Text;
  std::string Hint;  // a link label's hint is the address its click opens
  bool Visible = true;
  bool IsLink = false;  // underlined, hand cursor, click handler _TextWebsiteClick
  int Top = 0;
};

struct TCheckState {
  bool Checked = false;
  bool Enabled = true;
  bool Visible = true;
};

// An integer spin box: its value is its text read as an integer, a text
// that is not one gives the minimum, and a value beyond the range is
// brought to the nearer bound.
class TSpinBox {
 public:
  TSpinBox(int32_t minValue, int32_t maxValue);

  int32_t MinValue() const { return min_; }
  int32_t MaxValue() const { return max_; }
  const std::string& Text() const { return text_; }
  // The text read as an integer within the range. The bound applies even
  // before the box loses the focus, so OK pressed with Enter straight after
  // typing stores a value inside the range too.
  int32_t Value() const;
  void SetValue(int32_t value);
  // What the user typed, kept as it is until the box loses the focus.
  void Type(std::string text) { text_ = std::move(text); }
  // Leaving the box rewrites a value out of range (or not a number) as the
  // value the box stands for.
  void LoseFocus();

 private:
  int32_t min_, max_;
  std::string text_;
};

enum class TConfigPage : uint8_t { kOptions, kExitConditions, kReadme };
enum class TSizeRadio : uint8_t { kOptimization, kOriginal, kStretch };
enum class TSequenceRadio : uint8_t { kNormalize, kRandomize };
enum class TExitCheck : uint8_t { kMouseMove, kMousePress, kKeyboard, kShowCursor, kEscKey };
// The two check boxes of the "Options" page.
enum class TOptionCheck : uint8_t { kPlayMusic, kCaption };
// The labels whose click handler is _TextWebsiteClick (the author's name
// only when it is a mail link).
enum class TLinkLabel : uint8_t { kAuthorLabel, kWebsiteLabel, kTextWebsite };

// What a click on a link hands to the system's default handler: the
// address, or the reason nothing is opened. Only "http://", "https://" and
// "mailto:" addresses are answered; a value without a scheme is a web
// address and gets "http://" in front; anything else (a program path, a
// "file:" address, a shortcut file, a command) opens nothing, nor does an
// address with a control character or a double quote.
Result<std::string> LinkOpenTarget(std::string_view hint);

// The read-me file as the memo shows it: lines ended by CR LF, LF or CR; a
// NUL character ends the text; a UTF-8 byte-order mark at its start is
// dropped. The views decode the text by the engine's rule
// (base/text_encoding.h).
std::vector<std::string> TextLines(std::string_view text);

class TDistributeConfigModel {
 public:
  TDistributeConfigModel(TSaverSetting& setting, TSettingsStore& store);

  // Fills the controls from the settings record.
  void FormShow();
  // The exit-condition interlock: the mouse and keyboard boxes are enabled
  // exactly when neither the cursor box nor the Esc box is ticked.
  void ShowCursorCheckClick();
  // Copies the controls into the record and writes the settings file; the
  // dialog closes whatever the write gives (the saver reports nothing, the
  // answer is for the caller to log or ignore).
  Result<void> _BtnOKClick();
  // Closes the dialog; nothing is stored or written.
  void Button1Click();
  // The address a click on the label opens, or why nothing opens.
  Result<std::string> _TextWebsiteClick(TLinkLabel label) const;

  // User edits as the view forwards them. A disabled box does not take a
  // click; every click on an exit box runs the interlock.
  void ClickExitCheck(TExitCheck box);
  // A hidden box (no music list, no caption position) takes no click.
  void ClickOptionCheck(TOptionCheck box);
  void ClickSizeRadio(TSizeRadio radio);
  void ClickSequenceRadio(TSequenceRadio radio);

  TCheckState& ExitCheck(TExitCheck box);
  const TCheckState& ExitCheck(TExitCheck box) const;
  TCheckState& SizeRadio(TSizeRadio radio);

  // Controls, named as the form names them.
  TLabelState AuthorLabel, WebsiteLabel, title_label, _TextWebsite, _Textorbel, CaptionLabel;
  std::array<bool, 3> TabVisible{true, true, true};  // by TConfigPage
  TConfigPage ActivePage = TConfigPage::kOptions;
  std::vector<std::string> Memo1;
  int32_t BackcolorCb = 0;  // a colour value; the design shows black
  TSpinBox IntervalEdit{1, 1000};
  TSpinBox SpeedEdit{1, 5};
  TCheckState NormalizeRadio, RandomizeRadio;
  TCheckState OptimizationRadio, OriginalRadio, StretchRadio;
  TCheckState PlayMusicCheck, CaptionCheck;
  TCheckState MouseMoveCheck, MousePressCheck, KeyboardCheck, ShowCursorCheck, EscKeyCheck;
  // The "Pictures" page, which only the Linux dialog shows; OK writes
  // [Pictures] only when it changed.
  TPictureList Pictures;
  int HintPauseMs = 500;  // the application's until FormShow
  bool Closed = false;

 private:
  TSaverSetting* setting_;
  TSettingsStore* store_;
};

}  // namespace orbel
