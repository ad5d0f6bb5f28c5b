#include "app/sdl/sdl_screen.h"

#include <cstring>
#include <string>

#include "raster/bgr_rows.h"

namespace orbel {
namespace {

// The size of a window of its own: the usual 4:3 window, smaller than the
// monitor so it never hides the desktop (3/4 of a monitor too small for it).
constexpr int kOwnWindowWidth = 800;
constexpr int kOwnWindowHeight = 600;
constexpr char kTitle[] = "Screen Show";

Error SdlError(const char* what) { return Error{std::string(what) + ": " + SDL_GetError()}; }

// Unless told otherwise, SDL puts an X11 window's surface on the screen
// through a streaming texture of its 2D renderer: every update, however
// small, draws the whole window through OpenGL. On a software rasteriser
// (virtual machines, remote and virtual displays) that costs more than the
// frame itself; X11's own framebuffer (shared memory with a local server)
// sends only the changed rectangles. It matters in a host's window too:
// when the host destroys it under a frame (XScreenSaver does as it
// unblanks), GLX's software renderer went on working on the window's failed
// geometry for seconds, or hung in Xlib for good, where a plain X request
// just fails. Asked for before the window's surface
// is first made; the user's own SDL_FRAMEBUFFER_ACCELERATION still wins.
// Other video drivers may have no framebuffer but the texture one.
void PreferX11Framebuffer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// The rows are widened as 32-bit values B | G << 8 | R << 16, which is
// SDL's RGB888 (XRGB8888) on a little-endian machine.
bool TakesWidenedRows(const SDL_Surface& target) {
  return SDL_BYTEORDER == SDL_LIL_ENDIAN && target.format->format == SDL_PIXELFORMAT_RGB888;
}

void CopyWidened(const Bitmap& source, const std::vector<SDL_Rect>& rects, SDL_Surface& target) {
  auto* pixels = static_cast<uint8_t*>(target.pixels);
  for (const SDL_Rect& r : rects)
    for (int32_t y = r.y; y < r.y + r.h; ++y)
      BgrRowTo32(source.Row(y) + static_cast<size_t>(r.x) * 3,
                 reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * target.pitch) + r.x,
                 r.w);
}

// SDL's conversion, for any window format: the show's rows as an SDL
// surface without a copy, blitted rectangle by rectangle. Keeps the
// rectangles SDL copied.
void CopyBySdl(const Bitmap& source, std::vector<SDL_Rect>& rects, SDL_Surface& target) {
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(source.Data()), source.Width(), source.Height(), 24,
      static_cast<int>(source.Stride()), SDL_PIXELFORMAT_BGR24);
  if (!from) {
    rects.clear();
    return;
  }
  std::erase_if(rects, [&](const SDL_Rect& r) {
    SDL_Rect s = r, d = r;
    return SDL_BlitSurface(from, &s, &target, &d) != 0;
  });
  SDL_FreeSurface(from);
}

}  // namespace

Result<std::unique_ptr<TSdlScreen>> TSdlScreen::Open(TFrontPlace place, uint64_t windowId) {
  PreferX11Framebuffer();
  SDL_Window* window = nullptr;
  switch (place) {
    case TFrontPlace::kFullScreen: {
      SDL_Rect primary{};
      if (SDL_GetDisplayBounds(0, &primary) != 0) return SdlError("no display");
      window = SDL_CreateWindow(kTitle, primary.x, primary.y, primary.w, primary.h,
                                SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
      break;
    }
    case TFrontPlace::kOwnWindow: {
      int w = kOwnWindowWidth, h = kOwnWindowHeight;
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w <= w || usable.h <= h)) {
        w = usable.w * 3 / 4;
        h = usable.h * 3 / 4;
      }
      window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
      break;
    }
    case TFrontPlace::kForeign:
      window =
          SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(windowId)));
      break;
  }
  if (!window) return SdlError("cannot open the window");
  if (place != TFrontPlace::kForeign) SDL_RaiseWindow(window);
  return std::unique_ptr<TSdlScreen>(new TSdlScreen(window, place));
}

Result<std::unique_ptr<TSdlScreen>> TSdlScreen::OpenOver(const Rect& bounds, TCover cover) {
  PreferX11Framebuffer();
  const uint32_t flags = cover == TCover::kDisplay
                             ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS
                             : SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
  SDL_Window* window =
      SDL_CreateWindow(kTitle, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), flags);
  if (!window) return SdlError("cannot open the window");
  SDL_RaiseWindow(window);
  return std::unique_ptr<TSdlScreen>(new TSdlScreen(window, TFrontPlace::kFullScreen));
}

std::vector<Rect> TSdlScreen::DisplayBounds() {
  std::vector<Rect> displays;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back(Rect::FromXYWH(r.x, r.y, r.w, r.h));
  }
  return displays;
}

TSdlScreen::~TSdlScreen() {
  // A foreign window is its owner's: SDL only lets go of it.
  SDL_DestroyWindow(window_);
}

bool TSdlScreen::FollowMonitor(const Rect& monitor) {
  if (place_ != TFrontPlace::kFullScreen || monitor.IsEmpty()) return false;
  const SDL_Rect primary{monitor.Left, monitor.Top, monitor.Width(), monitor.Height()};
  SDL_Rect now{};
  SDL_GetWindowPosition(window_, &now.x, &now.y);
  SDL_GetWindowSize(window_, &now.w, &now.h);
  if (SDL_RectEquals(&primary, &now)) return false;
  // A desktop-sized full-screen window keeps the size it was given: it is
  // made a plain window over the monitor and full screen again. A window
  // across monitors is a plain one.
  const bool fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                          SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (fullScreen) SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowPosition(window_, primary.x, primary.y);
  SDL_SetWindowSize(window_, primary.w, primary.h);
  if (fullScreen) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  return true;
}

Rect TSdlScreen::Bounds() const {
  SDL_Rect r{};
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.w, &r.h);
  return Rect::FromXYWH(r.x, r.y, r.w, r.h);
}

Size TSdlScreen::ClientSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

std::vector<SDL_Rect> CopyToSurface(const Bitmap& source, const std::vector<Rect>& rects,
                                    SDL_Surface& target) {
  std::vector<SDL_Rect> copied;
  if (source.Width() <= 0 || source.Height() <= 0) return copied;
  const Rect limit = source.Bounds().Intersected(Rect{0, 0, target.w, target.h});
  copied.reserve(rects.size());
  for (const Rect& r : rects) {
    const Rect c = r.Intersected(limit);
    if (!c.IsEmpty()) copied.push_back({c.Left, c.Top, c.Width(), c.Height()});
  }
  if (copied.empty()) return copied;
  if (!TakesWidenedRows(target)) {
    CopyBySdl(source, copied, target);
    return copied;
  }
  if (SDL_MUSTLOCK(&target) && SDL_LockSurface(&target) != 0) return {};
  if (target.pixels)
    CopyWidened(source, copied, target);
  else
    copied.clear();
  if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
  return copied;
}

Size TSdlSurfaceTarget::Extent() const {
  const SDL_Surface* s = surface_();
  return s ? Size{s->w, s->h} : Size{0, 0};
}

void TSdlSurfaceTarget::PutRow(int32_t x, int32_t y, const uint8_t* bgr, int32_t n) {
  SDL_Surface* s = surface_();
  if (!s || (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)) return;
  if (s->pixels) {
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    if (TakesWidenedRows(*s))
      BgrRowTo32(bgr, reinterpret_cast<uint32_t*>(row) + x, n);
    else
      SDL_ConvertPixels(n, 1, SDL_PIXELFORMAT_BGR24, bgr, n * 3, s->format->format,
                        row + static_cast<size_t>(x) * s->format->BytesPerPixel, s->pitch);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

void TSdlSurfaceTarget::FillRect(const Rect& r, Bgr c) {
  SDL_Surface* s = surface_();
  if (!s) return;
  const SDL_Rect rect{r.Left, r.Top, r.Width(), r.Height()};
  SDL_FillRect(s, &rect, SDL_MapRGB(s->format, c.R, c.G, c.B));
}

std::unique_ptr<platform::PaintTarget> TSdlScreen::Target() const {
  SDL_Window* window = window_;
  return std::make_unique<TSdlSurfaceTarget>([window] { return SDL_GetWindowSurface(window); });
}

void TSdlScreen::Show(const std::vector<Rect>& rects) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  const Rect limit{0, 0, target->w, target->h};
  std::vector<SDL_Rect> shown;
  shown.reserve(rects.size());
  for (const Rect& r : rects) {
    const Rect c = r.Intersected(limit);
    if (!c.IsEmpty()) shown.push_back({c.Left, c.Top, c.Width(), c.Height()});
  }
  if (!shown.empty())
    SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
}

void TSdlScreen::ShowAll() {
  if (SDL_GetWindowSurface(window_)) SDL_UpdateWindowSurface(window_);
}

void TSdlScreen::Present(const Bitmap& surface, const std::vector<Rect>& rects) {
  if (rects.empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  const std::vector<SDL_Rect> shown = CopyToSurface(surface, rects, *target);
  if (!shown.empty())
    SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
}

}  // namespace orbel
