// The window the Linux front end shows the saver in, and the step that puts
// the show's frames on it: only the rectangles a repaint touched are
// copied from the show's surface (24-bit rows) to the window and presented.
//
// On X11 the window's surface is X11's own framebuffer (see sdl_screen.cpp
// for why not SDL's texture one), so a present sends the server only the
// changed rectangles. Its pixels are 32-bit XRGB, for which the rows are
// widened by the same routine as the Windows back buffer's (a byte
// shuffle); SDL's blit, which converts pixel by pixel, is kept for any
// other window format.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "app/sdl/front_options.h"
#include "base/result.h"
#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel {

// Copies each of rects (clipped to source and target) from source into
// target, converted to target's format, and returns the rectangles copied.
std::vector<SDL_Rect> CopyToSurface(const Bitmap& source, const std::vector<Rect>& rects,
                                    SDL_Surface& target);

class TSdlScreen {
 public:
  // Opens the window of place (SDL's video must be up): full screen over
  // the primary monitor, a window of its own, or the foreign window id.
  static Result<std::unique_ptr<TSdlScreen>> Open(TFrontPlace place, uint64_t windowId);
  // Opens a borderless window over bounds (screen coordinates): full screen
  // on the display that holds it, or, with kSpan, exactly over bounds
  // across displays.
  enum class TCover : uint8_t { kDisplay, kSpan };
  static Result<std::unique_ptr<TSdlScreen>> OpenOver(const Rect& bounds, TCover cover);
  // The displays' rectangles, the primary one (SDL's first) marked.
  static std::vector<Rect> DisplayBounds();
  ~TSdlScreen();
  TSdlScreen(const TSdlScreen&) = delete;
  TSdlScreen& operator=(const TSdlScreen&) = delete;

  Size ClientSize() const;
  // Full screen: when monitor (the primary monitor's place now, or the
  // place a window over several monitors should have) is not where the
  // window is (a new resolution), puts the window over it again and returns
  // true; the window's size change follows as an SDL event. Does nothing in
  // other places.
  bool FollowMonitor(const Rect& monitor);
  // Where the window lies, in screen coordinates.
  Rect Bounds() const;
  uint32_t WindowId() const { return SDL_GetWindowID(window_); }
  // Copies rects of surface (clipped to both) to the window and shows them.
  void Present(const Bitmap& surface, const std::vector<Rect>& rects);

 private:
  TSdlScreen(SDL_Window* window, TFrontPlace place) : window_(window), place_(place) {}
  SDL_Window* window_;
  TFrontPlace place_;
};

}  // namespace orbel
