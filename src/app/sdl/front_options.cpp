#include "app/sdl/front_options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace orbel {
namespace {

namespace fs = std::filesystem;

// A window id as X prints it (0x...) or in decimal; never 0.
std::optional<uint64_t> ParseWindowId(const std::string& text) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v == 0) return std::nullopt;
  return static_cast<uint64_t>(v);
}

bool IsSettingsFile(const fs::path& p) {
  std::error_code ec;
  return p.extension() == ".002" && fs::is_regular_file(p, ec);
}

Result<std::string> SaverInFolder(const std::string& folder) {
  std::error_code ec;
  std::optional<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsSettingsFile(it->path())) continue;
    if (found) return Error{"more than one saver (*.002) in " + folder + "; name one with --saver"};
    found = it->path();
  }
  if (!found) return Error{"no saver (*.002) in " + folder + "; name one with --saver"};
  return fs::absolute(*found).lexically_normal().string();
}

}  // namespace

Result<TFrontOptions> ParseFrontOptions(const std::vector<std::string>& args,
                                        const char* xscreensaverWindow,
                                        const std::string& currentFolder) {
  TFrontOptions o;
  std::optional<std::string> saver;
  std::optional<TFrontPlace> place;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--saver" || a == "-window-id") {
      if (i + 1 >= args.size()) return Error{a + " needs a value"};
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
      return Error{"unknown argument '" + a +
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

  if (saver) {
    if (!IsSettingsFile(*saver)) return Error{"no saver settings file (NAME.002) at " + *saver};
    o.SettingsFile = fs::absolute(*saver).lexically_normal().string();
  } else {
    Result<std::string> found = SaverInFolder(currentFolder);
    if (!found) return found.Failure();
    o.SettingsFile = *found;
  }
  return o;
}

}  // namespace orbel
