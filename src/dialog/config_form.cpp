// The settings dialog's state and handlers; see config_form.h.
#include "dialog/config_form.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/str_to_int.h"

namespace orbel {
namespace {

// Compares byte by byte, ASCII case ignored; the unsigned char casts keep tolower's argument in
// range for bytes above 0x7F.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A URI scheme: a letter, then letters, digits, "+", "-" or ".". A drive
// letter ("C:\...") is one too, which is what keeps paths out.
bool IsScheme(std::string_view s) {
  // Example: "C" from "C:\dir" passes, so a drive path is refused later as an unknown scheme.
  if (s.empty() || !IsAsciiLetter(s[0])) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
  });
}

// What follows "host:" when the colon starts a port ("8080", "8080/path").
bool IsPortAndRest(std::string_view s) {
  // Example: "8080/path" has 4 digits then '/', true; "8080x" and "" are false.
  size_t digits = 0;
  while (digits < s.size() && IsAsciiDigit(s[digits])) ++digits;
  return digits > 0 &&
         (digits == s.size() || s[digits] == '/' || s[digits] == '?' || s[digits] == '#');
}

// The web prefixes include "//", so "http:foo" does not match here; it reaches the scheme check,
// where "http" is a scheme and "foo" no port, and is refused.
constexpr std::string_view kOpenedSchemes[] = {"http://", "https://", "mailto:"};

}  // namespace

Result<std::string> LinkOpenTarget(std::string_view hint) {
  // Checked first because the later test reads hint.front().
  if (hint.empty()) return Error{"no address to open"};
  // The handler of an address is a program started with the address on
  // its command line, usually in double quotes: a quote in the address
  // could end them and pass arguments of its own.
  for (const char c : hint) {
    // Bytes 0x80 and above pass this test, so UTF-8 addresses are kept.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"')
      return Error{"the address holds a control character or a double quote"};
  }
  for (const std::string_view scheme : kOpenedSchemes) {
    if (StartsWithNoCase(hint, scheme)) return std::string(hint);
  }
  const size_t colon = hint.find(':');
  if (colon != std::string_view::npos && IsScheme(hint.substr(0, colon)) &&
      !IsPortAndRest(hint.substr(colon + 1)))
    return Error{"not a web or mail address: " + std::string(hint)};
  // Without a scheme the value is a web address; a path or a command line
  // is not one.
  if (hint.front() == '/' || hint.find_first_of("\\ ") != std::string_view::npos)
    return Error{"not a web address: " + std::string(hint)};
  return "http://" + std::string(hint);
}

std::vector<std::string> TextLines(std::string_view text) {
  // A UTF-8 byte-order mark (what many editors put before UTF-8 text) marks
  // the encoding and is no text, as in the settings file.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // With no NUL, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    // find gives npos when no break remains; the min turns it into the end, so a last line without
    // a break is kept.
    const size_t end = std::min(text.find_first_of("\r\n", i), text.size());
    lines.emplace_back(text.substr(i, end - i));
    i = end;
    // CR LF counts as one break. Example: "a\r\n\nb" gives "a", "", "b"; a trailing break adds no
    // empty last line, and empty text gives no lines.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  return lines;
}

TSpinBox::TSpinBox(int32_t minValue, int32_t maxValue)
    : min_(minValue), max_(maxValue), text_(std::to_string(minValue)) {}

// min_ is the default for text that is not a number, then the clamp applies; with range 1..5, "9"
// gives 5.
int32_t TSpinBox::Value() const { return std::clamp(StrToIntDef(text_, min_), min_, max_); }

void TSpinBox::SetValue(int32_t value) { text_ = std::to_string(std::clamp(value, min_, max_)); }

void TSpinBox::LoseFocus() {
  const int32_t v = Value();
  // Rewrites only when the text does not already read as Value(); with range 1..1000, "2000"
  // becomes "1000".
  if (StrToInt(text_) != v) SetValue(v);
}

TDistributeConfigModel::TDistributeConfigModel(TSaverSetting& setting, TSettingsStore& store)
    : setting_(&setting), store_(&store) {
  // FormShow may move the author line down to WebsiteLabel.Top when there is neither address.
  AuthorLabel.Top = kAuthorLineTop;
  WebsiteLabel.Top = kWebsiteLineTop;
  WebsiteLabel.IsLink = true;
  _TextWebsite.Text = std::string(kAuthoringToolWebsite);
  _TextWebsite.Hint = std::string(kAuthoringToolWebsite);
  _TextWebsite.IsLink = true;
  _Textorbel.Text = "- Powered by";
  CaptionLabel.Text = "Orbel Image Screensaver Properties";
}

void TDistributeConfigModel::FormShow() {
  const TSaverSetting& s = *setting_;
  // Reset on every show because NoUserSetting switches to the read-me page below.
  ActivePage = TConfigPage::kOptions;
  Pictures.Load(store_->ListEntries(ItemListKind::kPictures), store_->ExeDir());
  AuthorLabel.Text = s.Author;
  WebsiteLabel.Text = s.Website;
  title_label.Text = s.ScrName;

  const std::string readme = store_->HomeDir() + "readme.txt";
  // A missing or unreadable file leaves Memo1 as it was, which decides whether the read-me tab is
  // hidden below.
  if (store_->Files().FileExists(readme)) {
    if (Result<std::string> text = store_->Files().ReadFile(readme)) Memo1 = TextLines(*text);
  }

  // An ImageSize outside 0..2 ticks none of the three, and OK then keeps the stored value since no
  // branch there matches.
  OptimizationRadio.Checked = s.ImageSize == 0;
  OriginalRadio.Checked = s.ImageSize == 1;
  StretchRadio.Checked = s.ImageSize == 2;
  NormalizeRadio.Checked = !s.RandomImage;
  RandomizeRadio.Checked = s.RandomImage;

  BackcolorCb = s.BackgroundColor;
  IntervalEdit.SetValue(s.ImageInterval);
  SpeedEdit.SetValue(s.EffectSpeed2);

  PlayMusicCheck.Visible = !s.Music.empty();
  CaptionCheck.Visible = s.CaptionPosition != 0;
  if (CaptionCheck.Visible) CaptionCheck.Checked = !s.CaptionForceHide;
  if (PlayMusicCheck.Visible) PlayMusicCheck.Checked = s.PlayMusic;

  MouseMoveCheck.Checked = s.MouseMove;
  MousePressCheck.Checked = s.MousePress;
  KeyboardCheck.Checked = s.KeyboardPress;
  ShowCursorCheck.Checked = s.ShowCursor;
  EscKeyCheck.Checked = s.OnlyEscKeyExit;
  // Runs the interlock so the enabled flags match the loaded ticks.
  ShowCursorCheckClick();

  _TextWebsite.Visible = !s.HideOrbelText;
  _Textorbel.Visible = !s.HideOrbelText;

  if (s.NoUserSetting) {
    TabVisible[static_cast<size_t>(TConfigPage::kOptions)] = false;
    TabVisible[static_cast<size_t>(TConfigPage::kExitConditions)] = false;
    if (Memo1.empty()) TabVisible[static_cast<size_t>(TConfigPage::kReadme)] = false;
    ActivePage = TConfigPage::kReadme;
  }

  HintPauseMs = kDialogHintPauseMs;
  CaptionLabel.Visible = !s.HideOrbelText;

  WebsiteLabel.Hint = WebsiteLabel.Text;
  if (StartsWithNoCase(WebsiteLabel.Text, "http://"))
    WebsiteLabel.Text = WebsiteLabel.Text.substr(7, kShownAddressLength);

  // Both set: the author's name becomes the mail link and the web line stays. Mail only: the web
  // line shows and opens the mail address. Neither: the author's name takes the lower line.
  if (!s.ScrEmail.empty() && !s.Website.empty()) {
    AuthorLabel.IsLink = true;
    AuthorLabel.Hint = "mailto:" + s.ScrEmail;
  } else if (!s.ScrEmail.empty()) {
    WebsiteLabel.Hint = "mailto:" + s.ScrEmail;
    WebsiteLabel.Text = s.ScrEmail;
  } else if (s.Website.empty()) {
    AuthorLabel.Top = WebsiteLabel.Top;
  }
}

void TDistributeConfigModel::ShowCursorCheckClick() {
  // Example: ShowCursor ticked disables the three boxes but keeps their ticks, which OK still
  // stores.
  const bool enabled = !ShowCursorCheck.Checked && !EscKeyCheck.Checked;
  MouseMoveCheck.Enabled = enabled;
  MousePressCheck.Enabled = enabled;
  KeyboardCheck.Enabled = enabled;
}

Result<void> TDistributeConfigModel::_BtnOKClick() {
  TSaverSetting& s = *setting_;
  // The record is updated before the write, so a failed write still leaves the new values in the
  // setting.
  s.MouseMove = MouseMoveCheck.Checked;
  s.MousePress = MousePressCheck.Checked;
  s.KeyboardPress = KeyboardCheck.Checked;
  s.ShowCursor = ShowCursorCheck.Checked;
  s.OnlyEscKeyExit = EscKeyCheck.Checked;
  s.BackgroundColor = BackcolorCb;
  s.ImageInterval = IntervalEdit.Value();
  if (OptimizationRadio.Checked) {
    s.ImageSize = 0;
  } else if (OriginalRadio.Checked) {
    s.ImageSize = 1;
  } else if (StretchRadio.Checked) {
    s.ImageSize = 2;
  }
  s.RandomImage = RandomizeRadio.Checked;
  s.EffectSpeed2 = SpeedEdit.Value();
  s.PlayMusic = PlayMusicCheck.Checked;
  s.CaptionForceHide = !CaptionCheck.Checked;
  Result<void> written = store_->WriteSettings(Pictures.Changed() ? &Pictures.Keys() : nullptr);
  Closed = true;
  return written;
}

void TDistributeConfigModel::Button1Click() { Closed = true; }

Result<std::string> TDistributeConfigModel::_TextWebsiteClick(TLinkLabel label) const {
  // Any value other than the first two selects _TextWebsite.
  const TLabelState& l = label == TLinkLabel::kAuthorLabel    ? AuthorLabel
                         : label == TLinkLabel::kWebsiteLabel ? WebsiteLabel
                                                              : _TextWebsite;
  // Refused before the address is looked at; AuthorLabel is a link only when both mail and web
  // addresses are set.
  if (!l.Visible || !l.IsLink) return Error{"the label is not a link"};
  return LinkOpenTarget(l.Hint);
}

TCheckState& TDistributeConfigModel::ExitCheck(TExitCheck box) {
  switch (box) {
    case TExitCheck::kMouseMove: return MouseMoveCheck;
    case TExitCheck::kMousePress: return MousePressCheck;
    case TExitCheck::kKeyboard: return KeyboardCheck;
    case TExitCheck::kShowCursor: return ShowCursorCheck;
    // kEscKey breaks to the return below, which also catches a value outside the enum, so every
    // path returns a reference.
    case TExitCheck::kEscKey: break;
  }
  return EscKeyCheck;
}

const TCheckState& TDistributeConfigModel::ExitCheck(TExitCheck box) const {
  // The non-const overload only selects a member, so casting away const changes nothing.
  return const_cast<TDistributeConfigModel*>(this)->ExitCheck(box);
}

TCheckState& TDistributeConfigModel::SizeRadio(TSizeRadio radio) {
  switch (radio) {
    case TSizeRadio::kOptimization: return OptimizationRadio;
    case TSizeRadio::kOriginal: return OriginalRadio;
    case TSizeRadio::kStretch: break;
  }
  return StretchRadio;
}

void TDistributeConfigModel::ClickExitCheck(TExitCheck box) {
  TCheckState& check = ExitCheck(box);
  // A refused click also skips the interlock.
  if (!check.Enabled || !check.Visible) return;
  check.Checked = !check.Checked;
  ShowCursorCheckClick();
}

void TDistributeConfigModel::ClickOptionCheck(TOptionCheck box) {
  TCheckState& check = box == TOptionCheck::kPlayMusic ? PlayMusicCheck : CaptionCheck;
  // Option boxes have no interlock.
  if (check.Enabled && check.Visible) check.Checked = !check.Checked;
}

void TDistributeConfigModel::ClickSizeRadio(TSizeRadio radio) {
  // Every radio is written, so exactly one stays ticked.
  OptimizationRadio.Checked = radio == TSizeRadio::kOptimization;
  OriginalRadio.Checked = radio == TSizeRadio::kOriginal;
  StretchRadio.Checked = radio == TSizeRadio::kStretch;
}

void TDistributeConfigModel::ClickSequenceRadio(TSequenceRadio radio) {
  NormalizeRadio.Checked = radio == TSequenceRadio::kNormalize;
  RandomizeRadio.Checked = radio == TSequenceRadio::kRandomize;
}

}  // namespace orbel
