// What the fuzz targets of our readers check of every answer: a failure is
// one line naming the kind of file (the loader appends the file name), and
// any broken promise stops the run as a crash so libFuzzer keeps the input.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "base/result.h"
#include "codecs/decoded_picture.h"

namespace orbel::fuzz {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

// A failed r says why in one line that starts with prefix.
template <typename T>
void CheckFailureLine(const Result<T>& r, std::string_view prefix) {
  if (!r)
    Check(r.Message().size() > prefix.size() && r.Message().starts_with(prefix) &&
          r.Message().find('\n') == std::string::npos);
}

// A decoder of today's formats keeps its promises: a failure is one line
// starting with prefix; a picture has the size it reports, a mask (when it
// keeps one) of one entry per pixel with some pixel not opaque, and every
// fully transparent pixel black. The pixels are checked in pictures of up
// to a million pixels: a few bytes of lossless WebP may declare twenty
// million, and this loop, traced, would take longer than the decode.
inline void CheckAlphaPicture(const Result<DecodedPicture>& r, std::string_view prefix) {
  CheckFailureLine(r, prefix);
  if (!r) return;
  const Bitmap& pixels = r->Graphic.Pixels;
  Check(!pixels.Empty() && pixels.GetSize() == r->FullSize);
  const std::vector<uint8_t>& mask = r->Graphic.Mask;
  if (mask.empty()) return;
  Check(mask.size() == static_cast<size_t>(pixels.Width()) * static_cast<size_t>(pixels.Height()));
  if (mask.size() > (size_t{1} << 20)) return;
  bool seeThrough = false;
  for (int32_t y = 0; y < pixels.Height(); ++y)
    for (int32_t x = 0; x < pixels.Width(); ++x) {
      const uint8_t m = mask[static_cast<size_t>(y) * pixels.Width() + x];
      seeThrough |= m != 255;
      if (m == 0) Check(pixels.Pixel(x, y) == Bgr{0, 0, 0});
    }
  Check(seeThrough);
}

}  // namespace orbel::fuzz
