/*
 * Draws a text message, wrapped and centred in white on black, into an existing X window named by
 * id, and keeps it there. ShowMessageInWindow opens its own display connection, loads a font and a
 * GC, then waits on the connection's socket until a signal, a DestroyNotify or the window probe
 * ends the loop. The signal handler and the loop share only endRequested.
 */
#include "app/sdl/host_message.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <csignal>
#include <vector>

#include "app/sdl/x_window.h"

namespace orbel {
namespace {

// Set by the signal handler; read by the loop between its waits.
volatile std::sig_atomic_t endRequested = 0;

// Only sets the flag. The loop sees it after its current wait of at most 250 ms.
void RequestEnd(int) { endRequested = 1; }

// Replaces Xlib's default handler, which would end the process on the first error about a vanished
// window.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The message cut into lines that fit width, at spaces where it can be.
std::vector<std::string> WrapLines(Display* display, XFontStruct* font, const std::string& text,
                                   int width) {
  // With no font nothing can be measured, so every word fits and the whole message stays on one
  // line.
  const auto fits = [&](const std::string& s) {
    return !font || XTextWidth(font, s.c_str(), static_cast<int>(s.size())) <= width;
  };
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    // A line is never empty when it is split, so a single word wider than width still gets a line
    // of its own.
    if (!line.empty() && !fits(longer)) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    // Skips the space. Two spaces in a row give an empty word, which adds a space to the line.
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void Draw(Display* display, Window window, GC gc, XFontStruct* font, const std::string& text) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a)) return;
  XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
  XFillRectangle(display, window, gc, 0, 0, static_cast<unsigned>(a.width),
                 static_cast<unsigned>(a.height));
  XSetForeground(display, gc, WhitePixel(display, DefaultScreen(display)));
  const int margin = 16;
  const std::vector<std::string> lines = WrapLines(display, font, text, a.width - 2 * margin);
  const int ascent = font ? font->ascent : 12, descent = font ? font->descent : 3;
  const int step = ascent + descent + 2;
  // Centres the block vertically. For example, a height of 200, three lines and a step of 20 with
  // an ascent of 14 put the first baseline at 84.
  int y = (a.height - static_cast<int>(lines.size()) * step) / 2 + ascent;
  for (const std::string& line : lines) {
    const int w = font ? XTextWidth(font, line.c_str(), static_cast<int>(line.size())) : 0;
    // A line wider than the area inside the margins starts at the margin. Without a font, w is 0
    // and x is half the width.
    const int x = w < a.width - 2 * margin ? (a.width - w) / 2 : margin;
    XDrawString(display, window, gc, x, y, line.c_str(), static_cast<int>(line.size()));
    y += step;
  }
  XFlush(display);
}

}  // namespace

bool ShowMessageInWindow(uint64_t windowId, const std::string& message) {
  const TXWindowCheck check = CheckXWindow(windowId);
  // Any other check result goes on to draw.
  if (check == TXWindowCheck::kMissing || check == TXWindowCheck::kNoDisplay) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // The window may go at any moment (the screen unblanks): its errors are
  // ours to ignore, and the probe below notices.
  XSetErrorHandler(IgnoreXError);
  const auto window = static_cast<Window>(windowId);
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XFontStruct* font = XLoadQueryFont(display, "-*-helvetica-medium-r-*-*-18-*-*-*-*-*-*-*");
  if (!font) font = XLoadQueryFont(display, "fixed");
  GC gc = XCreateGC(display, window, 0, nullptr);
  if (font) XSetFont(display, gc, font->fid);

  struct sigaction action {};
  action.sa_handler = RequestEnd;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  TXWindowProbe probe(windowId);
  Draw(display, window, gc, font, message);
  // Drawn again on every exposure and, since the owner may paint over it
  // without telling, once a second, when the window is asked for too.
  int ticks = 0;
  while (!endRequested) {
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    // The result is ignored: a timeout, an event or a signal each just make one pass.
    poll(&fd, 1, 250);
    bool redraw = false;
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == Expose || event.type == ConfigureNotify) redraw = true;
      if (event.type == DestroyNotify) endRequested = 1;
    }
    // Every fourth pass, about once a second. Passes woken early by events also count, so a probe
    // can come sooner.
    if (++ticks % 4 == 0) {
      if (!probe.Exists()) break;
      redraw = true;
    }
    // The window is not drawn into once it has been destroyed or the end asked for.
    if (redraw && !endRequested) Draw(display, window, gc, font, message);
  }
  XFreeGC(display, gc);
  if (font) XFreeFont(display, font);
  XCloseDisplay(display);
  // True also when the probe found the window gone.
  return true;
}

}  // namespace orbel
