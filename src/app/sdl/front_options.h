// The command line of imagesaver, the Linux front end: which saver to run
// and where to draw it.
//
//   imagesaver [--saver PATH | --folder DIR] [-root | /s | -window | -window-id ID]
//
// The places also take two dashes (--root, as XScreenSaver's settings
// write it). --saver names the saver by its settings file (NAME.002), the
// NAME.scr beside it or its folder; --folder shows the pictures of a folder
// with the default settings, no settings file needed. Without either the
// saver is the one settings file (*.002) of the current folder; when the
// current folder holds none, the one saver installed in the saver home
// (see app/saver_home.h), which is where a start by XScreenSaver, in the
// user's home folder, finds it; with none there either, a start by
// XScreenSaver shows the picture folder of XScreenSaver's own settings
// (imageDirectory) when one is set. The place: -root (or /s) full screen
// on the primary monitor, -window a window of its own, -window-id a window
// another program made (decimal or 0x hexadecimal). XSCREENSAVER_WINDOW
// names such a window too, as XScreenSaver passes it; it applies unless
// -window or -window-id is given. Without any of them the show gets a
// window of its own. --help and --version are answered before any of this
// (app/program_info.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace orbel {

enum class TFrontPlace : uint8_t {
  kFullScreen,  // -root, /s
  kOwnWindow,   // -window
  kForeign,     // -window-id, XSCREENSAVER_WINDOW
};

struct TFrontOptions {
  // The saver's settings file, absolute; empty for a show of PictureFolder.
  std::string SettingsFile;
  // The folder whose pictures are shown with the default settings
  // (--folder, or XScreenSaver's picture folder), absolute; empty when a
  // saver runs.
  std::string PictureFolder;
  TFrontPlace Place = TFrontPlace::kOwnWindow;
  uint64_t WindowId = 0;  // kForeign only
};

// args without the program name; xscreensaverWindow is the variable's value
// or null; currentFolder is where a saver is looked for first without
// --saver, saverHome (if any) where it is looked for next; hostImageFolder
// the picture folder of XScreenSaver's settings (see xscreensaver_prefs.h),
// if any, shown when XScreenSaver starts the program and no saver is
// found. A failure carries one line for the user.
Result<TFrontOptions> ParseFrontOptions(
    const std::vector<std::string>& args, const char* xscreensaverWindow,
    const std::string& currentFolder, const std::optional<std::string>& saverHome,
    const std::optional<std::string>& hostImageFolder = std::nullopt);

// A window id as X prints it (0x...) or in decimal; none for 0 or text
// that is no number.
std::optional<uint64_t> ParseWindowId(const std::string& text);

// The usage text --help prints: the command line and what each part does.
const char* FrontUsage();

}  // namespace orbel
