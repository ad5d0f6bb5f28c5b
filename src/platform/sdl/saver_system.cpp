/*
 * Turns the system's blanking and cursor on or off through SDL, doing nothing at all when the host
 * program owns the window.
 */
#include "platform/sdl/saver_system.h"

#include <SDL.h>

namespace orbel::platform {

void SdlSaverSystem::SetScreenSaverRunning(bool running) {
  if (owner_ == TWindowOwner::kHost) return;
  if (running)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SdlSaverSystem::ShowCursor(bool show) {
  if (owner_ == TWindowOwner::kHost) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace orbel::platform
