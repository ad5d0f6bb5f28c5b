// What a picture file tells about itself beyond its pixels, for captions:
// when it was taken and its title. Read from the bytes the decoder reads, so
// taking them never reads the file again.
//
//   taken: Exif DateTimeOriginal, else Exif DateTime (JPEG, PNG eXIf, WebP
//          EXIF, a TIFF file's own first directory)
//   title: Exif ImageDescription, else Exif XPTitle (UTF-16), else a PNG's
//          "Title" text (tEXt in Latin-1, or an uncompressed iTXt in UTF-8)
//
// Everything is checked against the bytes there are; a value that is cut,
// damaged or out of range counts as absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/civil_time.h"
#include "codecs/picture_kind.h"

namespace orbel {

// Longest title kept, in characters; a longer one is cut there.
constexpr size_t kMaxTitleChars = 200;

struct PictureFacts {
  std::optional<CivilTime> Taken;
  // UTF-8, one line (control characters become spaces), trimmed; empty
  // when the picture has no title.
  std::string Title;
  friend bool operator==(const PictureFacts&, const PictureFacts&) = default;
};

// The facts of a file of the given kind; kinds that carry none give none.
PictureFacts ReadPictureFacts(PictureKind kind, std::span<const uint8_t> file);

// The same from an Exif block (the TIFF structure, see JpegExifBlock).
PictureFacts ExifBlockFacts(std::span<const uint8_t> block);

// An Exif date "YYYY:MM:DD HH:MM:SS" (optionally ended by NUL); none when it
// is not one or names no real moment ("0000:00:00 00:00:00", blanks).
std::optional<CivilTime> ParseExifDate(std::span<const uint8_t> text);

// Text a picture carries made fit for a caption: UTF-8 kept when valid,
// else read as Windows-1252; control characters become spaces, blanks at
// both ends go, at most kMaxTitleChars characters stay.
std::string CaptionSafeText(std::string_view text);

}  // namespace orbel
