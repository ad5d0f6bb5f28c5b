// What imagesaver reads of XScreenSaver's own settings file
// (~/.xscreensaver): the picture folder its settings program lets the user
// choose for the hacks that show pictures ("imageDirectory").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbel {

// The value of the imageDirectory line of the settings text, as an
// absolute path: "~" and "~/..." are taken from home (when it is absolute).
// None when the line is missing or empty, or names an address (XScreenSaver
// also takes a feed's URL there) or a relative path. Whether the folder
// exists is for the caller to ask.
std::optional<std::string> XScreenSaverImageFolder(std::string_view prefs, const char* home);

}  // namespace orbel
