/*
 * Parses a picture command's arguments into ShowOptions: positional arguments become Files,
 * display options become functions that override a TSaverSetting field, and the command's own
 * options fill ShowOptions fields. Each display option is matched to its SettingKeys row by
 * section and key, and the type of field that row points at (bool, string, uint8_t or int32_t)
 * decides how its value is checked. Accepts limits each command to its own options, and after the
 * loop the file count and option pairings are checked per command.
 */
#include "show_options.h"

#include <charconv>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "base/str_to_int.h"
#include "motion_render.h"
#include "raster/bitmap.h"
#include "saver_path.h"

namespace orbeltool {

namespace {

using orbel::Error;
using orbel::TSaverSetting;

constexpr int32_t kMaxColor = 0xFFFFFF;  // plain colours only: no system colours

// Two integers separated by sep ("1920x1080", "10,20"); both at least lo.
std::optional<std::pair<int32_t, int32_t>> Pair(const std::string& text, char sep, int32_t lo) {
  // Splits at the first sep and reads each side with StrToInt: "10,20" gives (10, 20), while "10"
  // or a side below lo gives nullopt.
  const size_t at = text.find(sep);
  if (at == std::string::npos) return std::nullopt;
  const auto a = orbel::StrToInt(text.substr(0, at));
  const auto b = orbel::StrToInt(text.substr(at + 1));
  if (!a || !b || *a < lo || *b < lo) return std::nullopt;
  return std::pair{*a, *b};
}

std::optional<int32_t> Int(const std::string& text, int32_t lo, int32_t hi) {
  const auto v = orbel::StrToInt(text);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// A plain decimal number within [lo, hi]; nothing else accepted.
std::optional<uint32_t> Number(const std::string& text, uint32_t lo, uint32_t hi) {
  // from_chars must consume the whole text: "12" passes, while "12a", "+12", " 12", "-1" and a
  // value past UINT32_MAX fail.
  uint32_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<orbel::Size> ScreenSize(const std::string& text) {
  const auto p = Pair(text, 'x', 1);
  // Both sides must be at least 1 and then within the bitmap's own size limit: "1920x1080" passes,
  // "0x10" and "1920" fail.
  if (!p || !orbel::Bitmap::SizeAllowed(p->first, p->second)) return std::nullopt;
  return orbel::Size{p->first, p->second};
}

const SettingOption* FindSettingOption(const std::string& name) {
  for (const SettingOption& o : SettingOptions())
    if (o.Name == name) return &o;
  return nullptr;
}

// The row of the settings file's key table that the option stands for.
const orbel::SettingKey& KeyRow(const SettingOption& option) {
  for (const orbel::SettingKey& k : orbel::SettingKeys())
    if (k.Section == option.Section && k.Key == option.Key) return k;
  // Each entry of SettingOptions must name an existing key, so a mismatch is thrown as a
  // programming error rather than reported as a bad argument.
  throw std::logic_error("no settings key " + std::string(option.Key));
}

bool IsFlag(const orbel::SettingKey& key) {
  // A key is a switch exactly when its member pointer points to a bool field.
  return std::holds_alternative<bool TSaverSetting::*>(key.Member);
}

// The override that sets key's field to the option's value, or a failure.
orbel::Result<std::function<void(TSaverSetting&)>> SettingOverride(const SettingOption& option,
                                                                   const orbel::SettingKey& key,
                                                                   const std::string& value) {
  using Override = std::function<void(TSaverSetting&)>;
  const Error bad{"invalid value '" + value + "' for " + std::string(option.Name)};
  return std::visit(
      [&](auto member) -> orbel::Result<Override> {
        using T = std::remove_cvref_t<decltype(std::declval<TSaverSetting>().*member)>;
        if constexpr (std::is_same_v<T, bool>) {
          // Switches take only 0 or 1.
          const std::optional<uint32_t> v = Number(value, 0, 1);
          if (!v) return bad;
          return Override([member, on = *v == 1](TSaverSetting& s) { s.*member = on; });
        } else if constexpr (std::is_same_v<T, std::string>) {
          // Strings are stored as given, an empty one included.
          return Override([member, value](TSaverSetting& s) { s.*member = value; });
        } else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int32_t>) {
          // Numbers are checked against the option's Min and Max before the cast to T; --speed,
          // with the full int32_t range, takes any integer StrToInt reads.
          const std::optional<int32_t> v = Int(value, option.Min, option.Max);
          if (!v) return bad;
          return Override([member, n = static_cast<T>(*v)](TSaverSetting& s) { s.*member = n; });
        } else {
          // Any other field type is refused, since one argument cannot fill it.
          return Error{std::string(option.Name) + " names a key that is not a single value"};
        }
      },
      key.Member);
}

// Options of one command beside the display options.
bool Accepts(ShowCommand command, const std::string& name) {
  if (name == "--caption" || name == "--previous") return command == ShowCommand::kPrepare;
  if (name == "--size" || name == "--from" || name == "--to")
    return command == ShowCommand::kGallery;
  if (name == "--style")
    return command == ShowCommand::kTransition || command == ShowCommand::kFrame;
  // --step goes with transition, frame and gallery.
  if (name == "--step") return command != ShowCommand::kPrepare && command != ShowCommand::kMotion;
  if (name == "--progress") return command == ShowCommand::kFrame;
  if (name == "--frames")
    return command == ShowCommand::kTransition || command == ShowCommand::kMotion;
  if (name == "--plan") return command == ShowCommand::kMotion;
  // Every command but the gallery takes --screen; the gallery sizes its output with --size
  // instead.
  if (name == "--screen") return command != ShowCommand::kGallery;
  // These options are taken by every picture command; any other name falls through to false and is
  // reported as unknown.
  return name == "--saver" || name == "--seed" || name == "--caption-xy" ||
         name == "--background" || name == "--background-kind";
}

}  // namespace

const std::vector<SettingOption>& SettingOptions() {
  // Each Section and Key pair must exist in SettingKeys, or KeyRow throws when the option is
  // parsed; Min and Max matter only for number fields.
  static const std::vector<SettingOption> kOptions = {
      {"--size-mode", "Set", "ImageSize", 0, 255},
      {"--color", "Set", "BackgroundColor", 0, kMaxColor},
      {"--speed", "Set", "EffectSpeed2", INT32_MIN, INT32_MAX},
      {"--interval", "Set", "ImageInterval", 0, 3600},
      {"--random-position", "Set", "RandomPosition"},
      {"--clear-old", "Set", "ClearOldImage"},
      {"--caption-pos", "Caption", "Position", 0, 255},
      {"--font", "Caption", "FontName"},
      {"--font-size", "Caption", "FontSize", 1, 1000},
      {"--font-color", "Caption", "FontColor", 0, kMaxColor},
      {"--bold", "Caption", "FontBold"},
      {"--italic", "Caption", "FontItalic"},
      {"--underline", "Caption", "FontUnderline"},
      {"--strikeout", "Caption", "FontStrikeout"},
      {"--caption-template", "Extras", "CaptionTemplate"},
      {"--motion-zoom", "Extras", "MotionZoom", 0, 50},
      {"--motion-fps", "Extras", "MotionFps", 1, 60},
  };
  return kOptions;
}

std::string DisplayOptionsUsage() {
  return "display options (default: the saver's setting, else the settings file's default):\n"
         "  --size-mode N --color C --speed N --interval S --random-position --clear-old\n"
         "  --caption-pos N --caption-xy X,Y --font NAME --font-size PT --font-color C\n"
         "  --bold --italic --underline --strikeout (each also as --bold=0 or --bold=1)\n"
         "  --caption-template TEMPLATE (fields such as {date}, {folder}, {title})\n"
         "  --motion-zoom PERCENT (0-50) --motion-fps FPS (1-60)\n"
         "  --background FILE --background-kind K (0 colour, 1 tiled, 2 stretched) --preview";
}

orbel::Result<ShowOptions> ParseShowOptions(ShowCommand command,
                                            const std::vector<std::string>& args) {
  ShowOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Anything not starting with "--" is a positional file argument, kept in order; a lone "-"
    // counts as a file too.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      o.Files.push_back(a);
      continue;
    }
    // The name is the text before the first '=', or the whole argument when there is none.
    const size_t eq = a.find('=');
    const std::string name = a.substr(0, eq);
    const SettingOption* setting = FindSettingOption(name);
    const orbel::SettingKey* key = setting ? &KeyRow(*setting) : nullptr;
    // Switches: on by themselves, or --name=0 / --name=1.
    if (key && IsFlag(*key)) {
      auto r = SettingOverride(*setting, *key, eq == std::string::npos ? "1" : a.substr(eq + 1));
      if (!r) return r.Failure();
      o.Overrides.push_back(std::move(*r));
      continue;
    }
    if (a == "--preview") {
      o.Preview = true;
      continue;
    }
    // Only switches may carry "=value": "--color=5" is unknown, "--color 5" is not; names neither
    // a display option nor accepted by this command are refused too.
    if (eq != std::string::npos || (!setting && !Accepts(command, name)))
      return Error{"unknown option '" + a + "'"};
    // The value is always the next argument, even when it begins with "--".
    if (i + 1 >= args.size()) return Error{a + " needs a value"};
    const std::string& v = args[++i];
    const Error bad{"invalid value '" + v + "' for " + a};
    // Number and string display options go through SettingOverride; every branch after it handles
    // one of the command's own options, already allowed by Accepts.
    if (setting) {
      auto r = SettingOverride(*setting, *key, v);
      if (!r) return r.Failure();
      o.Overrides.push_back(std::move(*r));
    } else if (a == "--saver") {
      // The saver path is resolved here, so its folder must already exist when the arguments are
      // parsed.
      orbel::Result<std::string> path = SaverPath(v);
      if (!path) return path.Failure();
      o.Saver = std::move(*path);
    } else if (a == "--screen" || a == "--size" || a == "--previous") {
      const std::optional<orbel::Size> size = ScreenSize(v);
      if (!size) return bad;
      (a == "--previous" ? o.Previous : o.Screen) = size;
    } else if (a == "--from" || a == "--to") {
      (a == "--from" ? o.From : o.To) = v;
    } else if (a == "--seed") {
      // The seed may take any 32-bit unsigned value.
      const auto n = Number(v, 0, UINT32_MAX);
      if (!n) return bad;
      o.Seed = *n;
    } else if (a == "--caption") {
      o.Caption = v;
    } else if (a == "--caption-xy") {
      // Both coordinates may be negative; only a missing comma or an unreadable number fails.
      const auto p = Pair(v, ',', INT32_MIN);
      if (!p) return bad;
      o.Overrides.push_back([p = *p](TSaverSetting& s) {
        s.CaptionX = p.first;
        s.CaptionY = p.second;
      });
    } else if (a == "--background") {
      // A background picture of its own is what the option asks for.
      o.Overrides.push_back([v](TSaverSetting& s) {
        s.Back_Image_Filename = v;
        s.Back_Mode_UseColor = false;
      });
    } else if (a == "--background-kind") {
      const auto n = Int(v, 0, 255);
      if (!n) return bad;
      o.Overrides.push_back([kind = *n](TSaverSetting& s) {
        // Kind 0 selects the colour and 1 a tiled picture; kinds 2 to 255 set neither flag,
        // leaving an untiled picture.
        s.Back_Mode_UseColor = kind == 0;
        s.Back_Image_UseTiled = kind == 1;
      });
    } else if (a == "--style") {
      const auto n = Number(v, 0, 127);
      if (!n) return bad;
      o.Style = static_cast<uint8_t>(*n);
    } else if (a == "--step") {
      const auto n = Number(v, 1, 100);
      if (!n) return bad;
      o.Step = static_cast<uint16_t>(*n);
    } else if (a == "--plan") {
      orbel::Result<orbel::TMotionPlan> plan = ParseMotionPlan(v);
      if (!plan) return plan.Failure();
      o.Plan = *plan;
    } else if (a == "--frames") {
      // Only the literal names bmp and png are accepted; the stored extension gains its dot.
      if (v != "bmp" && v != "png") return bad;
      o.FrameExtension = "." + v;
    } else {  // --progress
      // The last branch is reached only by --progress, the one accepted name that no earlier
      // branch takes.
      const auto n = Number(v, 0, 100);
      if (!n) return bad;
      o.Progress = static_cast<uint8_t>(*n);
    }
  }
  // Checks that need the whole argument list come after the loop: frame needs --progress, and
  // --from and --to come as a pair.
  if (command == ShowCommand::kFrame && !o.Progress) return Error{"--progress is required"};
  if (o.From.has_value() != o.To.has_value()) return Error{"--from and --to go together"};
  // Gallery takes 1 file, prepare and motion 2, transition and frame 3.
  const size_t files = command == ShowCommand::kGallery                                      ? 1
                       : command == ShowCommand::kPrepare || command == ShowCommand::kMotion ? 2
                                                                                             : 3;
  // Prepare given three files fails with "expected 2 file arguments, got 3".
  if (o.Files.size() != files)
    return Error{"expected " + std::to_string(files) +
                 (files == 1 ? " file argument, got " : " file arguments, got ") +
                 std::to_string(o.Files.size())};
  return o;
}

}  // namespace orbeltool
