#include "app/sdl/front_options.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "app/saver_home.h"

namespace orbel {
namespace {

// A window id as X prints it (0x...) or in decimal; never 0.
std::optional<uint64_t> ParseWindowId(const std::string& text) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v == 0) return std::nullopt;
  return static_cast<uint64_t>(v);
}

}  // namespace

Result<TFrontOptions> ParseFrontOptions(const std::vector<std::string>& args,
                                        const char* xscreensaverWindow,
                                        const std::string& currentFolder,
                                        const std::optional<std::string>& saverHome) {
  TFrontOptions o;
  std::optional<std::string> saver;
  std::optional<TFrontPlace> place;
  for (size_t i = 0; i < args.size(); ++i) {
    // The places take one dash or two, as X programs do (--root is how
    // XScreenSaver's settings start a hack).
    const std::string& given = args[i];
    const bool twoDashes =
        given.size() > 2 && given[0] == '-' && given[1] == '-' && given != "--saver";
    const std::string a = twoDashes ? given.substr(1) : given;
    if (a == "--saver" || a == "-window-id") {
      if (i + 1 >= args.size()) return Error{given + " needs a value"};
      const std::string& value = args[++i];
      if (a == "--saver") {
        saver = value;
        continue;
      }
      const std::optional<uint64_t> id = ParseWindowId(value);
      if (!id) return Error{"-window-id needs a window id (decimal or 0x...), not '" + value + "'"};
      place = TFrontPlace::kForeign;
      o.WindowId = *id;
    } else if (a == "-root" || a == "/s" || a == "/S") {
      place = TFrontPlace::kFullScreen;
    } else if (a == "-window") {
      place = TFrontPlace::kOwnWindow;
    } else {
      return Error{"unknown argument '" + given +
                   "' (usage: imagesaver [--saver NAME.002] [-root | -window | -window-id ID])"};
    }
  }
  const bool envApplies = place != TFrontPlace::kOwnWindow && place != TFrontPlace::kForeign;
  if (envApplies && xscreensaverWindow && *xscreensaverWindow) {
    const std::optional<uint64_t> id = ParseWindowId(xscreensaverWindow);
    if (!id)
      return Error{std::string("XSCREENSAVER_WINDOW is not a window id: '") + xscreensaverWindow +
                   "'"};
    place = TFrontPlace::kForeign;
    o.WindowId = *id;
  }
  o.Place = place.value_or(TFrontPlace::kOwnWindow);
  if (o.Place != TFrontPlace::kForeign) o.WindowId = 0;

  Result<std::string> found = LocateSaver(saver, currentFolder, saverHome);
  if (!found) return found.Failure();
  o.SettingsFile = *found;
  return o;
}

}  // namespace orbel
