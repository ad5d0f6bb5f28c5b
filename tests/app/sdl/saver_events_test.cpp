// SDL's events as the saver's input rules see them: Escape and the keys
// that steer the show (with Keys) are told apart, every other key is just
// a key; only the left and right buttons count as clicks.
#include "app/sdl/saver_events.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

SDL_Event KeyDown(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

TEST(SdlSaverEvents, KeysMapToTheirVirtualKeys) {
  const struct {
    SDL_Keycode sym;
    uint32_t vk;
  } cases[] = {{SDLK_ESCAPE, kVirtualKeyEscape}, {SDLK_RIGHT, kVirtualKeyRight},
               {SDLK_LEFT, kVirtualKeyLeft},     {SDLK_SPACE, kVirtualKeySpace},
               {SDLK_UP, 0},                     {SDLK_a, 0}};
  for (const auto& c : cases) {
    const TSaverInput in = ToSaverInput(KeyDown(c.sym));
    EXPECT_EQ(in.Kind, TSaverInputKind::kKeyDown) << c.sym;
    EXPECT_EQ(in.VirtualKey, c.vk) << c.sym;
  }
}

}  // namespace
}  // namespace orbel
