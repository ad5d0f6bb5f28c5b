// The window the Linux front end shows the saver in, and the step that puts
// the show's frames on it: only the rectangles a repaint touched are
// copied from the show's surface (24-bit rows) to the window and presented.
//
// The copy is the costly part of a frame that changes much of the screen.
// X11 window surfaces are 32-bit XRGB, for which the rows are widened by
// the same routine as the Windows back buffer's (a byte shuffle); SDL's
// own blit converts them pixel by pixel, so it is kept for any other
// window format only.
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
  ~TSdlScreen();
  TSdlScreen(const TSdlScreen&) = delete;
  TSdlScreen& operator=(const TSdlScreen&) = delete;

  Size ClientSize() const;
  uint32_t WindowId() const { return SDL_GetWindowID(window_); }
  // Copies rects of surface (clipped to both) to the window and shows them.
  void Present(const Bitmap& surface, const std::vector<Rect>& rects);

 private:
  explicit TSdlScreen(SDL_Window* window) : window_(window) {}
  SDL_Window* window_;
};

}  // namespace orbel
