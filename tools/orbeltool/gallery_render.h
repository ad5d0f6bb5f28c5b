// One tile of the gallery: a style's whole transition between the two
// pictures, composed by the engine's compositor at every position the
// driver runs for the step, as one looping GIF that holds the old picture a
// moment at its start and the new one longer at its end. A GIF, not a WebP:
// libwebp's animation encoder merges a frame equal to the one before into
// it, and a tile is to hold every frame the driver runs.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "gallery_pictures.h"
#include "picture_files.h"
#include "pictureshow/compositor/compose_frame.h"

namespace orbeltool {

struct GalleryPace {
  uint16_t Step;   // Progress moves by this per frame
  uint16_t Delay;  // milliseconds a frame is shown
};

// How long the first and the last frame stay, in milliseconds.
constexpr uint32_t kGalleryStartHold = 500;
constexpr uint32_t kGalleryEndHold = 1500;

// The random styles draw from the process-wide generator; it is seeded per
// style from seed, so a style's tile depends on seed and the style alone,
// whatever order (or process) the styles are rendered in.
uint32_t StyleSeed(uint32_t seed, orbel::TShowStyle style);

// The GIF file's bytes. Both pictures have the same size.
orbel::Result<std::string> RenderStyle(const GalleryPictures& pictures, orbel::TShowStyle style,
                                       GalleryPace pace, uint32_t seed);

}  // namespace orbeltool
