// libFuzzer target: GIF files through our giflib decoder (the first frame
// on the logical screen). Any input must come back as a picture or as a
// one-line error; a picture has the size it reports, and its mask, when it
// keeps one, has one entry per pixel.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_checks.h"
#include "platform/posix/picture_readers.h"

using orbel::fuzz::Check;
using orbel::fuzz::CheckFailureLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const orbel::Result<orbel::DecodedPicture> r =
      orbel::platform::DecodeGifBytes(std::span<const uint8_t>(data, size));
  CheckFailureLine(r, "GIF: ");
  if (r) {
    const orbel::Bitmap& pixels = r->Graphic.Pixels;
    Check(!pixels.Empty() && pixels.GetSize() == r->FullSize);
    if (r->Graphic.HasTransparency())
      Check(r->Graphic.Mask.size() ==
            static_cast<size_t>(pixels.Width()) * static_cast<size_t>(pixels.Height()));
  }
  return 0;
}
