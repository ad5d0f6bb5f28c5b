// What 'orbeltool frame' and 'orbeltool transition' share: their options,
// reading the two pictures, and composing one frame the way the control's
// DrawFrame does (no event handlers assigned, as in the saver).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbeltool {

struct ComposeOptions {
  uint8_t Style = 0;
  std::optional<uint8_t> Progress;  // only 'frame' takes it
  uint16_t Step = 4;                // the control's default
  std::optional<uint32_t> Seed;     // unset: seeded from the clock, as the saver does
  std::vector<std::string> Files;   // the positional arguments, in order
};

// Parses the options; 'progress' says whether --progress is required (frame)
// or refused (transition). On failure returns nullopt with a one-line error.
std::optional<ComposeOptions> ParseComposeOptions(const std::vector<std::string>& args,
                                                  bool progress, size_t files, std::string& error);

struct PicturePair {
  orbel::Bitmap Old, New;
};
// Reads OLD and NEW (bitmap files of any layout the show reads) and checks
// that they have the same size.
std::optional<PicturePair> ReadPicturePair(const std::string& oldPath, const std::string& newPath,
                                           std::string& error);

// Composes the frame for 'progress' into screen; returns the rectangles
// invalidated, in order. Progress may come back as 100 (style 0).
std::vector<orbel::Rect> ComposeOne(const PicturePair& pictures, orbel::Bitmap& screen,
                                    uint8_t& progress, const ComposeOptions& options);

}  // namespace orbeltool
