// The directory of an icon file, and which of its images the show uses.
//
// An icon file holds several images of different sizes and depths. We show
// the largest one, the deepest among equally large ones, judged by the
// image's own header: directory entries are often wrong about size and
// depth. Both systems' icon loaders choose through here, so they show the
// same image of a file, and its bitmap entries go through our own bitmap
// reader on both (DecodeIconBytes); only PNG entries are the platform's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "codecs/decoded_picture.h"

namespace orbel {

struct IconEntry {
  size_t Index = 0;               // position in the file's directory
  std::span<const uint8_t> Data;  // the image: a bitmap without file header, or PNG
  bool Png = false;
};

// The image to show, or nullopt when the file is no icon file or none of its
// images is readable enough to judge. Reads only within file.
std::optional<IconEntry> ChooseIconEntry(std::span<const uint8_t> file);

// Reads PNG data into a picture whose alpha becomes its mask (libpng on
// Linux, the imaging component on Windows).
using PngReader = std::function<Result<DecodedPicture>(std::span<const uint8_t>)>;

// The picture of an icon file: the entry ChooseIconEntry picks, a bitmap
// entry read by DecodeDib with its AND mask, a PNG entry by readPng. A
// failure reads "icon: ...".
Result<DecodedPicture> DecodeIconBytes(std::span<const uint8_t> file, const PngReader& readPng);

}  // namespace orbel
