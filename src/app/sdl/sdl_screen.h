// The window the Linux front end shows the saver in, and the step that puts
// the show's frames on it. The show paints straight into the window's
// surface (Target: its 24-bit rows widened as they are written) and only
// the rectangles a repaint touched are presented (Show).
//
// On X11 the window's surface is X11's own framebuffer (see sdl_screen.cpp
// for why not SDL's texture one), so a present sends the server only the
// changed rectangles. Its pixels are 32-bit XRGB, for which the rows are
// widened by the same routine as the Windows back buffer's (a byte
// shuffle); SDL's blit, which converts pixel by pixel, is kept for any
// other window format.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/sdl/front_options.h"
#include "base/result.h"
#include "hosts/headless/paint_target.h"
#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel {

// Copies each of rects (clipped to source and target) from source into
// target, converted to target's format, and returns the rectangles copied.
std::vector<SDL_Rect> CopyToSurface(const Bitmap& source, const std::vector<Rect>& rects,
                                    SDL_Surface& target);

// An SDL surface as a paint target: the rows go into the surface's own
// format (widened for XRGB8888, SDL's conversion for any other). surface
// gives the surface to paint now (a window's changes with its size; null:
// nothing is painted).
class TSdlSurfaceTarget final : public platform::PaintTarget {
 public:
  explicit TSdlSurfaceTarget(std::function<SDL_Surface*()> surface)
      : surface_(std::move(surface)) {}
  Size Extent() const override;
  void PutRow(int32_t x, int32_t y, const uint8_t* bgr, int32_t n) override;
  void FillRect(const Rect& r, Bgr c) override;

 private:
  std::function<SDL_Surface*()> surface_;
};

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
  // The window's surface as a paint target, and showing what was painted
  // into it: rects (clipped to the window), or the whole window.
  std::unique_ptr<platform::PaintTarget> Target() const;
  void Show(const std::vector<Rect>& rects);
  void ShowAll();

 private:
  TSdlScreen(SDL_Window* window, TFrontPlace place) : window_(window), place_(place) {}
  SDL_Window* window_;
  TFrontPlace place_;
};

}  // namespace orbel
