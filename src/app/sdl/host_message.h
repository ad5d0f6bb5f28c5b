// A start that cannot run its saver, inside a window another program gave
// it (XScreenSaver's): the reason is drawn into that window, white on
// black, as XScreenSaver's own hacks tell theirs, and the program stays
// until it is ended as a show would be. XScreenSaver reports a hack that
// exits at once as crashed, and the line on stderr goes nowhere the user
// looks.
#pragma once

#include <cstdint>
#include <string>

namespace orbel {

// Draws message into the window until SIGTERM or SIGINT, or until the
// window is gone; then true. False at once when the display or the window
// cannot be had: the caller reports the failure as usual.
bool ShowMessageInWindow(uint64_t windowId, const std::string& message);

}  // namespace orbel
