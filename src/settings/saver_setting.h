// The settings record: every option of the saver, one field per key of the
// settings file, plus the item lists and the temporary-picture path. One
// process-wide instance, SaverSetting, is filled once at start-up by
// LoadSettings and read by every other part of the engine.
//
// The default member values are the defaults of the settings file: a key
// that is missing or does not parse reads as the value a default-constructed
// record holds, unless its row in SettingKeys() says otherwise
// (Back_Image_Path's default depends on the support folder found at
// start-up).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orbel {

// An ordered list of full paths or addresses; searches compare whole
// strings without regard to letter case.
using TItemList = std::vector<std::string>;

// The enabled transition styles: bit n stands for style n (0 to 127).
using TTransitionSet = std::bitset<128>;

// Styles 1 to 118 and 123 to 127: the set before [Transitions] switches any
// off. Style 0 and the four rotations 119 to 122 are never in it.
TTransitionSet DefaultTransitions();

struct TSaverSetting {
  TItemList Pictures;
  uint8_t ImageSize = 0;
  bool RandomImage = true;
  bool AllowReverseTransition = false;
  bool ClearOldImage = false;
  int32_t ImageInterval = 3;
  int32_t BackgroundColor = 0;
  std::string PicturePath;
  TItemList Music;
  bool PlayMusic = true;
  bool RandomMusic = false;
  bool LoopMusic = true;
  std::string MusicPath;
  int32_t EffectSpeed2 = 3;
  TTransitionSet Transitions = DefaultTransitions();
  bool CaptionForceHide = false;
  uint8_t CaptionPosition = 0;
  int32_t CaptionX = 10;
  int32_t CaptionY = 10;
  std::string CaptionFontName = "MS Sans Serif";
  int32_t CaptionFontSize = 9;
  int32_t CaptionFontColor = 16777215;
  bool CaptionFontBold = false;
  bool CaptionFontItalic = false;
  bool CaptionFontUnderline = false;
  bool CaptionFontStrikeout = false;
  bool MouseMove = false;
  bool MousePress = true;
  bool KeyboardPress = true;
  bool ShowCursor = false;
  bool OnlyEscKeyExit = false;
  TItemList Flash;
  bool FlashRandom = false;
  int32_t FlashSize = 0;
  int32_t FlashQuality = 1;
  int32_t FlashColor = 0;
  bool FlashMute = false;
  int32_t FlashStopTime = 10;
  int32_t FlashDownloadTime = 20;
  bool FlashPreview = true;
  TItemList Video;
  bool VideoRandom = false;
  int32_t VideoSize = 0;
  bool VideoMute = false;
  int32_t VideoDownloadTime = 20;
  bool VideoShowStatus = true;
  bool VideoPreview = false;
  TItemList Web;
  bool WebRandom = true;
  bool WebImage = true;
  bool WebSound = true;
  bool WebVideo = true;
  bool WebScript = true;
  bool WebActiveX = true;
  bool WebOffline = false;
  bool WebHideScrollBar = true;
  bool WebFlatBorder = true;
  bool WebStopPopup = true;
  int32_t WebInterval = 10;
  int32_t WebMaxInterval = 15;
  bool WebShowStatus = true;
  std::string ScrName = "Screensaver Setting";
  bool RandomPosition = false;
  std::string BuildName;
  std::string BuildAuthor;
  std::string BuildWebsite;
  std::string BuildEmail;
  std::string IconFile;
  bool ImageEncrypt = false;
  bool HideOrbelText = false;
  bool Build_NotCreateIcons = false;
  bool Build_DisableSetupPrompt = false;
  bool Build_AddPassword = false;
  bool NoUserSetting = false;
  std::string TempImageFile;
  bool Back_Mode_UseColor = true;
  bool Back_Image_UseTiled = true;
  std::string Back_Image_Filename;
  std::string Back_Image_Path;
  std::string Author;
  std::string Website;
  std::string ScrEmail;
  bool MediaPlayerMp3 = false;
  bool TransparentMode = false;
  int32_t TransparentModeColor = 0;
  bool ShowSplash = false;
  std::string SplashImage;

  // [Extras]: what this engine offers beyond the classic saver. Every
  // option is off by default, so a settings file without the section shows
  // exactly what it always did. The dialogs do not edit these keys and the
  // writer never adds them; a file keeps whatever [Extras] holds.
  // Monitors: 0 the primary monitor only, 1 the others black, 2 the same
  // show on each, 3 a show of its own on each, 4 one picture across all.
  int32_t Monitors = 0;
  bool NoRepeat = false;     // with RandomImage: a shuffled deck, kept between runs
  bool SubFolders = false;   // folder items take their sub-folders' pictures too
  bool MoreFormats = false;  // PNG, TIFF, WebP (and more where a decoder is at hand)
  bool Keys = false;         // Right, Left and Space steer the full-screen show
  // The caption as a template over the picture's own data ({date},
  // {folder}, ...); empty: the classic caption.
  std::string CaptionTemplate;
  // Motion: the picture drifts (pans and zooms) while it stands between
  // two transitions. MotionZoom is the percent the view narrows over one
  // interval, MotionFps the most frames drawn a second.
  bool Motion = false;
  int32_t MotionZoom = 12;
  int32_t MotionFps = 25;
};

// The process's settings, filled by LoadSettings.
extern TSaverSetting SaverSetting;

// One field of the record, for code that walks all of them (the reader, the
// writer, the tool's dump).
using SettingMember = std::variant<bool TSaverSetting::*, uint8_t TSaverSetting::*,
                                   int32_t TSaverSetting::*, std::string TSaverSetting::*,
                                   TItemList TSaverSetting::*, TTransitionSet TSaverSetting::*>;

struct SettingField {
  std::string_view Name;
  SettingMember Member;
};

// Every field of TSaverSetting, in declaration order.
const std::vector<SettingField>& SaverSettingFields();

// How a key's value becomes its field beyond the plain encoding of the
// field's type.
enum class KeyRule : uint8_t {
  kPlain,
  kLow8Bits,         // an integer of which only the low 8 bits are kept
  kCaptionPosition,  // 1 to 5 stay, any other value reads as 0
  // Texts whose meaning depends on the support folder found at start-up:
  kBackgroundFolder,    // a missing key reads as its "background\" folder
  kUnderSupportFolder,  // a value with no ":" (nor, on Linux, a leading "/") names a file there
  kRange,               // an integer outside Min..Max reads as the default
};

enum class KeyWrite : uint8_t { kWritten, kReadOnly };

struct SettingKey {
  std::string_view Section;
  std::string_view Key;
  SettingMember Member;
  KeyRule Rule = KeyRule::kPlain;
  KeyWrite Write = KeyWrite::kWritten;
  // The values a kRange key takes.
  int32_t Min = 0;
  int32_t Max = 0;
};

// Every key of [Set], [Caption] and [Extras], in the order the writer
// writes them (which is also the layout of a file the writer creates).
const std::vector<SettingKey>& SettingKeys();

}  // namespace orbel
