// The show's motion against 'orbeltool motion': a saver runs its show on a
// headless window on a clock that moves only when told, every motion frame
// it puts on the screen is kept, and then the tool's frames of each
// picture, rendered for the plan the show drew, must be the same bitmaps,
// frame by frame. Shared by the native test and the Windows program that
// runs it under Wine (tests/win32/motion_peer.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "raster/geometry.h"

namespace orbeltool::testing {

// A saver in folder: Show.scr and its settings file (Motion=1 with
// MotionZoom=30 and MotionFps=25, a two-second interval, no splash, the
// caption over the picture's bottom) listing count pictures of the
// screen's size whose pixels all differ. Returns the saver's path.
std::filesystem::path MakeMotionSaver(const std::filesystem::path& folder, orbel::Size screen,
                                      int count);

struct MotionMatch {
  int Pictures = 0;  // pictures whose motion was compared
  int Frames = 0;    // frames compared in all
  int ZoomIn = 0, ZoomOut = 0;
  std::string Failure;  // the first difference; empty when there was none
};

// Runs saver's full-screen show on a window of the screen's size with the
// process generator seeded with seed, for pictures pictures, and compares.
// Like the tool's screen, it installs a message pump of its own while it
// runs and leaves none installed.
MotionMatch MatchShowWithTool(const std::filesystem::path& saver, orbel::Size screen, int pictures,
                              uint32_t seed);

}  // namespace orbeltool::testing
