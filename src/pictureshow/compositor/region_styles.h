// The region-shaped transition styles: each builds, from the frame's
// quantities, the set of pixels that already show the new picture.
#pragma once

#include <optional>

#include "pictureshow/compositor/compose_frame.h"
#include "pictureshow/compositor/frame_quantities.h"
#include "raster/region.h"

namespace orbel {

// The region of a region-shaped style for this frame, or nullopt when the
// style number is not a region style (or the style built no region).
std::optional<Region> BuildRegionStyle(TShowStyle style, const FrameQuantities& q);

}  // namespace orbel
