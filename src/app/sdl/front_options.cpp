/*
 * Reads imagesaver's arguments into a TFrontOptions in two steps. The loop records the last place
 * given and the saver or folder named, checking a folder and a window id on the spot. Then
 * XSCREENSAVER_WINDOW may override the place, and the show's source is settled: the folder,
 * XScreenSaver's picture folder, or the settings file LocateSaver finds. Any failure returns one
 * line at once.
 */
#include "app/sdl/front_options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/saver_home.h"

namespace orbel {
namespace {

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// A folder given on the command line, absolute, without a trailing "/".
std::string AbsoluteFolder(const std::string& path, const std::string& currentFolder) {
  const std::filesystem::path p(path);
  std::string a =
      (p.is_absolute() ? p : std::filesystem::path(currentFolder) / p).lexically_normal().string();
  while (a.size() > 1 && a.back() == '/') a.pop_back();
  return a;
}

}  // namespace

std::optional<uint64_t> ParseWindowId(const std::string& text) {
  // Signs are refused before strtoull, which would otherwise take them; base 0 reads "0x10" as 16,
  // "16" as 16 and "010" as 8.
  if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  // Trailing text, overflow and zero all give no id.
  if (errno != 0 || *end != '\0' || v == 0) return std::nullopt;
  return static_cast<uint64_t>(v);
}

const char* FrontUsage() {
  return "usage: imagesaver [--saver PATH | --folder DIR] [-root | -window | -window-id ID]\n"
         "\n"
         "Shows a saver's slide show: full screen, in a window of its own, or inside\n"
         "another program's window (as XScreenSaver's hack).\n"
         "\n"
         "  --saver PATH     the saver: its settings file NAME.002, the NAME.scr beside\n"
         "                   it, or its folder (holding one .002 file)\n"
         "  --folder DIR     the pictures of DIR with the default settings\n"
         "  -root, /s        full screen on the primary monitor\n"
         "  -window          in a window of its own (the default)\n"
         "  -window-id ID    inside the window ID (decimal or 0x hexadecimal);\n"
         "                   XSCREENSAVER_WINDOW names it too\n"
         "  --help           this text\n"
         "  --version        the program's version\n"
         "\n"
         "Options take one dash or two. Without --saver or --folder: the one *.002 of\n"
         "the current folder, else the one saver installed in\n"
         "$XDG_DATA_HOME/imagesaver (~/.local/share/imagesaver); started by XScreenSaver\n"
         "with neither, the picture folder chosen in XScreenSaver's settings.\n"
         "Exit status: 0 done, 1 no display or window, 2 a command line or saver it\n"
         "cannot use.\n";
}

Result<TFrontOptions> ParseFrontOptions(const std::vector<std::string>& args,
                                        const char* xscreensaverWindow,
                                        const std::string& currentFolder,
                                        const std::optional<std::string>& saverHome,
                                        const std::optional<std::string>& hostImageFolder) {
  TFrontOptions o;
  std::optional<std::string> saver;
  std::optional<std::string> folder;
  std::optional<TFrontPlace> place;
  for (size_t i = 0; i < args.size(); ++i) {
    // The places take one dash or two, as X programs do (--root is how
    // XScreenSaver's settings start a hack).
    const std::string& given = args[i];
    // "--root" becomes "-root" and "--window-id" becomes "-window-id", while --saver and --folder
    // keep both dashes; a bare "--" is not shortened and ends as unknown.
    const bool twoDashes = given.size() > 2 && given[0] == '-' && given[1] == '-' &&
                           given != "--saver" && given != "--folder";
    const std::string a = twoDashes ? given.substr(1) : given;
    if (a == "--saver" || a == "--folder" || a == "-window-id") {
      // An option that takes a value but ends the line fails rather than reading past args.
      if (i + 1 >= args.size()) return Error{given + " needs a value"};
      const std::string& value = args[++i];
      if (a == "--saver") {
        saver = value;
        continue;
      }
      if (a == "--folder") {
        folder = AbsoluteFolder(value, currentFolder);
        // The folder must exist when parsed; a later --folder replaces an earlier one.
        if (!IsFolder(*folder)) return Error{"--folder needs a folder, not '" + value + "'"};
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
      return Error{"unknown argument '" + given + "' (see imagesaver --help)"};
    }
  }
  // place is still unset or full screen here; an unset optional compares unequal to both, so
  // "-root" with XSCREENSAVER_WINDOW=0x10 ends as kForeign with id 16.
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
  // Only the last place counts, so "-window-id 5 -window" ends as kOwnWindow and the leftover id 5
  // is cleared.
  if (o.Place != TFrontPlace::kForeign) o.WindowId = 0;

  // Naming both is refused whatever their order.
  if (saver && folder) return Error{"--saver and --folder name two shows; give one"};
  if (folder) {
    o.PictureFolder = *folder;
    return o;
  }
  // Started by XScreenSaver with no saver anywhere: the pictures its own
  // settings point its hacks at, rather than an error it shows as a crash.
  const bool byXScreenSaver = xscreensaverWindow && *xscreensaverWindow;
  // The host folder is used only when FindSaver succeeds with nothing; when it fails, as with two
  // savers in the current folder, LocateSaver below reports that failure.
  if (!saver && byXScreenSaver && hostImageFolder && IsFolder(*hostImageFolder)) {
    Result<std::optional<std::string>> found = FindSaver(saver, currentFolder, saverHome);
    if (found && !*found) {
      o.PictureFolder = *hostImageFolder;
      return o;
    }
  }
  // No folder and no usable host folder: LocateSaver either returns the one settings file or says
  // where it looked.
  Result<std::string> found = LocateSaver(saver, currentFolder, saverHome);
  if (!found) return found.Failure();
  o.SettingsFile = *found;
  return o;
}

}  // namespace orbel
