// The command line of imagesaver, the Linux front end: which saver to run
// and where to draw it.
//
//   imagesaver [--saver PATH/NAME.002] [-root | /s | -window | -window-id ID]
//
// Without --saver the current folder must hold exactly one settings file
// (*.002). The place: -root (or /s) full screen on the primary monitor,
// -window a window of its own, -window-id a window another program made
// (decimal or 0x hexadecimal). XSCREENSAVER_WINDOW names such a window too,
// as XScreenSaver passes it; it applies unless -window or -window-id is
// given. Without any of them the show gets a window of its own.
#pragma once

#include <cstdint>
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
// or null; currentFolder is where a saver is looked for without --saver.
// A failure carries one line for the user.
Result<TFrontOptions> ParseFrontOptions(const std::vector<std::string>& args,
                                        const char* xscreensaverWindow,
                                        const std::string& currentFolder);

}  // namespace orbel
