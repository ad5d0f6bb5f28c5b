// SDL's input events as the full-screen saver's exit rules sort them.
#pragma once

#include <SDL.h>

#include "saver/saver_input.h"

namespace orbel {

TSaverInput ToSaverInput(const SDL_Event& e);

}  // namespace orbel
