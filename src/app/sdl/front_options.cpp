#include "app/sdl/front_options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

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

// The settings files (*.002) directly in a folder; none when it is missing.
std::vector<fs::path> SettingsFilesIn(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsSettingsFile(it->path())) found.push_back(it->path());
  return found;
}

std::string Absolute(const fs::path& p) { return fs::absolute(p).lexically_normal().string(); }

// The one saver of the current folder, else the one saver folder of the
// saver home. Several in the current folder is an error rather than a
// reason to look further: the user plainly meant one of them.
Result<std::string> FindSaver(const std::string& currentFolder,
                              const std::optional<std::string>& saverHome) {
  const std::vector<fs::path> here = SettingsFilesIn(currentFolder);
  if (here.size() > 1)
    return Error{"more than one saver (*.002) in " + currentFolder + "; name one with --saver"};
  if (here.size() == 1) return Absolute(here[0]);
  const std::string nowhere = "no saver (*.002) in " + currentFolder;
  if (!saverHome) return Error{nowhere + "; name one with --saver"};

  std::vector<fs::path> installed;
  std::error_code ec;
  for (fs::directory_iterator it(*saverHome, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code dirEc;
    if (!fs::is_directory(it->path(), dirEc)) continue;
    for (const fs::path& f : SettingsFilesIn(it->path())) installed.push_back(f);
  }
  if (installed.empty())
    return Error{nowhere + " nor in a saver folder of " + *saverHome + "; name one with --saver"};
  if (installed.size() > 1)
    return Error{"more than one saver (*.002) in the saver folders of " + *saverHome +
                 "; name one with --saver"};
  return Absolute(installed[0]);
}

}  // namespace

std::optional<std::string> DefaultSaverHome(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && *xdgDataHome == '/') return (fs::path(xdgDataHome) / "imagesaver").string();
  if (home && *home == '/') return (fs::path(home) / ".local/share/imagesaver").string();
  return std::nullopt;
}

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

  if (saver) {
    if (!IsSettingsFile(*saver)) return Error{"no saver settings file (NAME.002) at " + *saver};
    o.SettingsFile = Absolute(*saver);
  } else {
    Result<std::string> found = FindSaver(currentFolder, saverHome);
    if (!found) return found.Failure();
    o.SettingsFile = *found;
  }
  return o;
}

}  // namespace orbel
