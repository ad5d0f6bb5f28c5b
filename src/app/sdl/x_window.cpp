#include "app/sdl/x_window.h"

#include <X11/Xlib.h>

#include <csignal>

namespace orbel {
namespace {

// X resource ids use the low 29 bits; Xlib would send a larger value cut
// to 32 bits, which could name some other window.
constexpr uint64_t kLargestXId = 0x1fffffff;

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Xlib calls this with the request still under way: no Xlib calls here.
// SIGTERM ends the show through its usual path (SDL turns it into a quit
// event, read once the request has returned).
int EndShowOnXError(Display*, XErrorEvent*) {
  std::raise(SIGTERM);
  return 0;
}

}  // namespace

TXWindowCheck CheckXWindow(uint64_t windowId) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return TXWindowCheck::kNoDisplay;
  bool exists = false;
  if (windowId <= kLargestXId) {
    // A connection of our own, before SDL opens its one, and a handler
    // that lets the request fail quietly; the default comes back after.
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes;
    exists = XGetWindowAttributes(display, static_cast<Window>(windowId), &attributes) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
  }
  XCloseDisplay(display);
  return exists ? TXWindowCheck::kExists : TXWindowCheck::kMissing;
}

void EndShowOnXErrors() { XSetErrorHandler(EndShowOnXError); }

}  // namespace orbel
