// What a picture decoder gives back: the picture's pixels (and opacity) and
// its own size, or why it could not read the file.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "raster/geometry.h"
#include "raster/graphic.h"

namespace orbel {

struct DecodedPicture {
  TGraphic Graphic;
  // The picture's own size (upright, after any orientation the file asks
  // for). Graphic may be smaller when a reduced-scale decode was allowed.
  Size FullSize;
};

struct DecodeResult {
  std::optional<DecodedPicture> Picture;
  std::string Error;  // set when Picture is empty
  bool Ok() const { return Picture.has_value(); }
  static DecodeResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }
};

// Given the full (upright) size of a picture, the smallest size its user
// will need. A decoder may then decode at a reduced scale as long as both
// sides of the result stay at least that large. Unset: decode at full size.
using MinimumSizeFn = std::function<Size(Size fullSize)>;

}  // namespace orbel
