#include "app/sdl/sdl_screen.h"

#include <string>

namespace orbel {
namespace {

// The size of a window of its own: the usual 4:3 window, smaller than the
// monitor so it never hides the desktop (3/4 of a monitor too small for it).
constexpr int kOwnWindowWidth = 800;
constexpr int kOwnWindowHeight = 600;
constexpr char kTitle[] = "Screen Show";

Error SdlError(const char* what) { return Error{std::string(what) + ": " + SDL_GetError()}; }

}  // namespace

Result<std::unique_ptr<TSdlScreen>> TSdlScreen::Open(TFrontPlace place, uint64_t windowId) {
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
  return std::unique_ptr<TSdlScreen>(new TSdlScreen(window));
}

TSdlScreen::~TSdlScreen() {
  // A foreign window is its owner's: SDL only lets go of it.
  SDL_DestroyWindow(window_);
}

Size TSdlScreen::ClientSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void TSdlScreen::Present(const Bitmap& surface, const std::vector<Rect>& rects) {
  if (rects.empty() || surface.Width() <= 0 || surface.Height() <= 0) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  // The show's rows as an SDL surface, without a copy; SDL converts each
  // rectangle to the window's format as it copies it.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(surface.Data()), surface.Width(), surface.Height(), 24,
      static_cast<int>(surface.Stride()), SDL_PIXELFORMAT_BGR24);
  if (!source) return;
  const Rect limit = surface.Bounds().Intersected(Rect{0, 0, target->w, target->h});
  std::vector<SDL_Rect> shown;
  shown.reserve(rects.size());
  for (const Rect& r : rects) {
    const Rect c = r.Intersected(limit);
    if (c.IsEmpty()) continue;
    SDL_Rect s{c.Left, c.Top, c.Width(), c.Height()};
    SDL_Rect d = s;
    if (SDL_BlitSurface(source, &s, target, &d) == 0) shown.push_back(s);
  }
  SDL_FreeSurface(source);
  if (!shown.empty())
    SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
}

}  // namespace orbel
