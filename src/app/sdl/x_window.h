// Whether a window id names a window of the X display, asked before SDL
// takes the window over: SDL meets a missing window with Xlib's default
// error handler, which prints a screenful about BadWindow and ends the
// process, where imagesaver says one line of its own.
#pragma once

#include <cstdint>

namespace orbel {

enum class TXWindowCheck : uint8_t {
  kExists,
  kMissing,
  kNoDisplay,  // the display of DISPLAY does not answer: SDL will say so
};

TXWindowCheck CheckXWindow(uint64_t windowId);

}  // namespace orbel
