// Which builds of the saver show a picture that decodes here, by its kind
// and size, with the limits of each build's decoders as they are: one
// function, so check's finding follows when a decoder changes.
#pragma once

#include <cstdint>
#include <string>

#include "codecs/picture_kind.h"
#include "raster/geometry.h"

namespace orbeltool {

struct PictureBuilds {
  bool Linux = false;
  bool Windows = false;
  std::string Why;  // why a build that does not show it does not
};

// stored: the picture's size as the file stores it (before any Exif
// orientation); sizeMode: [Set] ImageSize, which decides whether a large
// JPEG may be decoded at a reduced scale.
PictureBuilds BuildsShowingPicture(orbel::PictureKind kind, orbel::Size stored, uint8_t sizeMode);

}  // namespace orbeltool
