// What a picture decoder gives back: the picture's pixels (and opacity) and
// its own size. Every decoder answers Result<DecodedPicture>: the picture,
// or one line saying why the bytes could not be read. The line names the
// kind of file ("GIF: ...") but no path: the loader appends the file name.
#pragma once

#include <cstdint>
#include <functional>

#include "base/result.h"
#include "raster/geometry.h"
#include "raster/graphic.h"

namespace orbel {

struct DecodedPicture {
  TGraphic Graphic;
  // The picture's own size (upright, after any orientation the file asks
  // for). Graphic may be smaller when a reduced-scale decode was allowed.
  Size FullSize;
};

// Given the full (upright) size of a picture, the smallest size its user
// will need. A decoder may then decode at a reduced scale as long as both
// sides of the result stay at least that large. Unset: decode at full size.
using MinimumSizeFn = std::function<Size(Size fullSize)>;

// What the caller does with a picture decoded smaller. Cover: it uses the
// pixels as they come, at least the minimum size. Fit: it resamples them to
// exactly the minimum size (raster/resample.h), so a decoder may do that
// itself as it reads the rows, to the same pixels, and never hold the
// larger picture.
enum class DecodeFit : uint8_t { Cover, Fit };

}  // namespace orbel
