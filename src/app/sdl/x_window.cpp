#include "app/sdl/x_window.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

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
  TXWindowCheck check = TXWindowCheck::kMissing;
  if (windowId <= kLargestXId) {
    // A connection of our own, before SDL opens its one, and a handler
    // that lets the requests fail quietly; the default comes back after.
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    const auto window = static_cast<Window>(windowId);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
      // The root window has no parent; a window of the screen has the root.
      check = parent == 0 || parent == root ? TXWindowCheck::kOnScreen : TXWindowCheck::kInPane;
      if (children) XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
  }
  XCloseDisplay(display);
  return check;
}

void EndShowOnXErrors() { XSetErrorHandler(EndShowOnXError); }

TXWindowProbe::TXWindowProbe(uint64_t windowId)
    : display_(XOpenDisplay(nullptr)), windowId_(windowId) {}

TXWindowProbe::~TXWindowProbe() {
  if (display_) XCloseDisplay(display_);
}

bool TXWindowProbe::Exists() {
  if (!display_ || windowId_ > kLargestXId) return true;
  XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  XWindowAttributes attributes;
  const bool exists =
      XGetWindowAttributes(display_, static_cast<Window>(windowId_), &attributes) != 0;
  XSync(display_, False);
  XSetErrorHandler(previous);
  return exists;
}

TXMonitors::TXMonitors() : display_(XOpenDisplay(nullptr)) {}

TXMonitors::~TXMonitors() {
  if (display_) XCloseDisplay(display_);
}

std::vector<TMonitor> TXMonitors::Monitors() {
  std::vector<TMonitor> monitors;
  if (!display_) return monitors;
  const Window root = DefaultRootWindow(display_);
  int event = 0, error = 0;
  if (!XRRQueryExtension(display_, &event, &error)) return monitors;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root);
  if (!resources) return monitors;
  const RROutput primary = XRRGetOutputPrimary(display_, root);
  for (int i = 0; i < resources->noutput; ++i) {
    XRROutputInfo* info = XRRGetOutputInfo(display_, resources, resources->outputs[i]);
    if (!info) continue;
    if (XRRCrtcInfo* crtc =
            info->crtc ? XRRGetCrtcInfo(display_, resources, info->crtc) : nullptr) {
      if (crtc->width > 0 && crtc->height > 0)
        monitors.push_back({Rect::FromXYWH(crtc->x, crtc->y, static_cast<int32_t>(crtc->width),
                                           static_cast<int32_t>(crtc->height)),
                            resources->outputs[i] == primary});
      XRRFreeCrtcInfo(crtc);
    }
    XRRFreeOutputInfo(info);
  }
  XRRFreeScreenResources(resources);
  return monitors;
}

std::optional<Rect> TXMonitors::Bounds() {
  if (!display_) return std::nullopt;
  const Window root = DefaultRootWindow(display_);
  std::optional<Rect> bounds;
  int event = 0, error = 0;
  if (XRRQueryExtension(display_, &event, &error)) {
    if (XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display_, root)) {
      // The primary output, else the first that shows something.
      RROutput output = XRRGetOutputPrimary(display_, root);
      for (int i = 0; !output && i < resources->noutput; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(display_, resources, resources->outputs[i]);
        if (info && info->crtc) output = resources->outputs[i];
        if (info) XRRFreeOutputInfo(info);
      }
      if (XRROutputInfo* info = output ? XRRGetOutputInfo(display_, resources, output) : nullptr) {
        if (XRRCrtcInfo* crtc =
                info->crtc ? XRRGetCrtcInfo(display_, resources, info->crtc) : nullptr) {
          if (crtc->width > 0 && crtc->height > 0)
            bounds = Rect::FromXYWH(crtc->x, crtc->y, static_cast<int32_t>(crtc->width),
                                    static_cast<int32_t>(crtc->height));
          XRRFreeCrtcInfo(crtc);
        }
        XRRFreeOutputInfo(info);
      }
      XRRFreeScreenResources(resources);
    }
  }
  if (!bounds) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, root, &attributes))
      bounds = Rect::FromXYWH(0, 0, attributes.width, attributes.height);
  }
  return bounds;
}

}  // namespace orbel
