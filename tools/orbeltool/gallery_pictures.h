// The two pictures the gallery shows its transitions with when no pictures
// are given: a day scene (the old picture) and a night scene (the new one),
// drawn here at any size. They differ in every part of the frame and are
// lopsided (sun on the left, moon on the right, a checkered sky), so a
// squeeze, a slide and a wipe from either side each look different. Each is
// a handful of flat colours, so every frame of every style - cross-fade
// included - needs few colours and stays exact in a GIF.
#pragma once

#include "raster/bitmap.h"

namespace orbeltool {

struct GalleryPictures {
  orbel::Bitmap Old, New;
};

// Both pictures at size (each side at least 1).
GalleryPictures BuiltInPictures(orbel::Size size);

}  // namespace orbeltool
