// The X side of drawing into a window another program owns. Whether a
// window id names a window of the display, asked before SDL takes the
// window over: SDL meets a missing window with Xlib's default error
// handler, which prints a screenful about BadWindow and ends the process,
// where imagesaver says one line of its own. And what becomes of the show
// when the owner destroys the window under it.
#pragma once

#include <cstdint>

namespace orbel {

enum class TXWindowCheck : uint8_t {
  kExists,
  kMissing,
  kNoDisplay,  // the display of DISPLAY does not answer: SDL will say so
};

TXWindowCheck CheckXWindow(uint64_t windowId);

// After SDL_Init: an X error then means the owner has destroyed its window
// (XScreenSaver does as the screen unblanks, while the show may be
// drawing). SDL's own handler would call back into Xlib from inside the
// failed request, which can hang the process for good, or end it with
// Xlib's report; instead the show ends as on SIGTERM, silently.
void EndShowOnXErrors();

}  // namespace orbel
