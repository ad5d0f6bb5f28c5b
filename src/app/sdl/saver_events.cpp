/*
 * Sorts one SDL event into the TSaverInput the exit rules take. A key press carries a virtual key
 * for four keys and 0 for any other; mouse motion and left or right clicks get their own kinds.
 */
#include "app/sdl/saver_events.h"

namespace orbel {

TSaverInput ToSaverInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // The rules tell Escape and the steering keys apart; every other key
      // is "a key".
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE: return {TSaverInputKind::kKeyDown, kVirtualKeyEscape};
        case SDLK_RIGHT: return {TSaverInputKind::kKeyDown, kVirtualKeyRight};
        case SDLK_LEFT: return {TSaverInputKind::kKeyDown, kVirtualKeyLeft};
        case SDLK_SPACE: return {TSaverInputKind::kKeyDown, kVirtualKeySpace};
        default: return {TSaverInputKind::kKeyDown, 0u};
      }
    case SDL_MOUSEMOTION: return {TSaverInputKind::kMouseMove};
    case SDL_MOUSEBUTTONDOWN:
      // Middle and extra buttons, key releases and window events all become kOther.
      if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
        return {TSaverInputKind::kButtonDown};
      return {TSaverInputKind::kOther};
    default: return {TSaverInputKind::kOther};
  }
}

}  // namespace orbel
