#include "app/sdl/saver_events.h"

namespace orbel {

TSaverInput ToSaverInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // Only Escape is told apart by the rules; every other key is "a key".
      return {TSaverInputKind::kKeyDown, e.key.keysym.sym == SDLK_ESCAPE ? kVirtualKeyEscape : 0u};
    case SDL_MOUSEMOTION: return {TSaverInputKind::kMouseMove};
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
        return {TSaverInputKind::kButtonDown};
      return {TSaverInputKind::kOther};
    default: return {TSaverInputKind::kOther};
  }
}

}  // namespace orbel
