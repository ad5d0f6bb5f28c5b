// What a picture decoder gives back: the picture's pixels (and opacity) and
// its own size. Every decoder answers Result<DecodedPicture>: the picture,
// or one line saying why the bytes could not be read. The line names the
// kind of file ("GIF: ...") but no path: the loader appends the file name.
#pragma once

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

}  // namespace orbel
