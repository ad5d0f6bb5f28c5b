// The command line of imagesaver, the Linux front end: which saver to run
// and where to draw it.
//
//   imagesaver [--saver PATH/NAME.002] [-root | /s | -window | -window-id ID]
//
// The places also take two dashes (--root, as XScreenSaver's settings
// write it). Without --saver the saver is the one settings file (*.002) of
// the current folder; when the current folder holds none, the one saver
// installed in the saver home (see app/saver_home.h), which is where a
// start by XScreenSaver, in the user's home folder, finds it. The place:
// -root (or /s) full screen on the primary monitor, -window a window of
// its own, -window-id a window another program made (decimal or 0x
// hexadecimal). XSCREENSAVER_WINDOW names such a window too, as
// XScreenSaver passes it; it applies unless -window or -window-id is
// given. Without any of them the show gets a window of its own.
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
  // The saver's settings file, absolute.
  std::string SettingsFile;
  TFrontPlace Place = TFrontPlace::kOwnWindow;
  uint64_t WindowId = 0;  // kForeign only
};

// args without the program name; xscreensaverWindow is the variable's value
// or null; currentFolder is where a saver is looked for first without
// --saver, saverHome (if any) where it is looked for next. A failure
// carries one line for the user.
Result<TFrontOptions> ParseFrontOptions(const std::vector<std::string>& args,
                                        const char* xscreensaverWindow,
                                        const std::string& currentFolder,
                                        const std::optional<std::string>& saverHome);

}  // namespace orbel
