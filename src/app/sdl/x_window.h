// The X side of drawing into a window another program owns. Whether a
// window id names a window of the display, and where that window lies,
// asked before SDL takes the window over: SDL meets a missing window with
// Xlib's default error handler, which prints a screenful about BadWindow
// and ends the process, where imagesaver says one line of its own. What
// becomes of the show when the owner destroys the window under it. And
// whether the window is still there, asked while the show runs.
//
// Where the window lies tells XScreenSaver's two uses apart. The daemon
// draws a hack into a window of its own straight on the screen (a child of
// the root window, one per monitor, covering it); its settings program
// draws the preview of the chosen hack into a pane inside its own window.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "raster/geometry.h"
#include "saver/monitor_layout.h"

struct _XDisplay;

namespace orbel {

enum class TXWindowCheck : uint8_t {
  kOnScreen,  // the root window or a window straight on it
  kInPane,    // a window inside another window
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

// Asks, on a connection of its own, whether a window still exists. A show
// that rests on its picture sends its window nothing, so no X error tells
// it that the owner destroyed the window (or went away, taking the window
// with its connection): XScreenSaver's settings program, when it is killed,
// leaves the hack of its preview pane running. User-interface thread only:
// it sets Xlib's error handler, which is the process's, for the time of
// its request.
class TXWindowProbe {
 public:
  explicit TXWindowProbe(uint64_t windowId);
  ~TXWindowProbe();
  TXWindowProbe(const TXWindowProbe&) = delete;
  TXWindowProbe& operator=(const TXWindowProbe&) = delete;

  // False once the window is gone; true while the display cannot be asked.
  bool Exists();

 private:
  _XDisplay* display_;
  uint64_t windowId_;
};

// The monitors' places on the screen as X's RandR extension has them now,
// on a connection of its own. SDL learns of monitors coming and going but
// keeps the size a monitor had at start, so a new resolution is read here.
class TXMonitors {
 public:
  TXMonitors();
  ~TXMonitors();
  TXMonitors(const TXMonitors&) = delete;
  TXMonitors& operator=(const TXMonitors&) = delete;

  // The primary monitor: the primary output, else the first that shows
  // something; the screen's size where RandR names no monitor.
  std::optional<Rect> Bounds();
  // Every output that shows something, the primary one marked; empty when
  // RandR cannot be asked.
  std::vector<TMonitor> Monitors();

 private:
  _XDisplay* display_;
};

}  // namespace orbel
