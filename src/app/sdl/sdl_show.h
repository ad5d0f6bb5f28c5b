// The show of the Linux front end: the full-screen form's handlers (or,
// in another program's preview pane, the preview form's) over an SDL
// window, run until the window closes.
//
// The show draws into a host window in memory (the headless host, whose
// surface is a bitmap) and runs on the headless pump with the engine's
// timers; this loop drives both: it hands SDL's input to the form's exit
// rules, lets the pump run its calls and timers, paints what the show
// invalidated and presents exactly those rectangles. The pump's idle wait
// wakes for the transition worker's calls at once and for SDL's input
// within a poll interval.
#pragma once

#include "app/sdl/front_options.h"
#include "pictureshow/show_settings.h"

namespace orbel {

// Runs the saver whose settings are loaded, as the full-screen show or as
// the preview (in a window another program gives it); returns the process
// exit code. A window that cannot be opened gives one line on stderr and
// code 1.
int RunSdlShow(const TFrontOptions& options, TShowWindow show);

}  // namespace orbel
