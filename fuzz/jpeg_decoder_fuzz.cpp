// libFuzzer target: JPEG files through our libjpeg-turbo decoder, at full
// size and at the reduced scale the loader asks for when a picture will be
// shrunk, and shrunk to that size as the rows are read. Any input must come
// back as a picture or as a one-line error; a full-size picture has the
// upright size the file declares, a reduced one still covers the size asked
// for, and one shrunk while read has the pixels of the reduced one resampled.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_checks.h"
#include "platform/posix/picture_readers.h"
#include "raster/resample.h"

using orbel::fuzz::Check;
using orbel::fuzz::CheckFailureLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const orbel::Result<orbel::DecodedPicture> full = orbel::platform::DecodeJpegBytes(bytes);
  CheckFailureLine(full, "JPEG: ");
  if (full) {
    Check(!full->Graphic.HasTransparency());
    Check(full->Graphic.Pixels.GetSize() == full->FullSize);
  }
  // A fifth of each side, as a large photo on a small screen would need.
  orbel::Size asked{0, 0};
  const orbel::MinimumSizeFn fifth = [&asked](orbel::Size s) {
    asked = {s.Width / 5, s.Height / 5};
    return asked;
  };
  const orbel::Result<orbel::DecodedPicture> reduced =
      orbel::platform::DecodeJpegBytes(bytes, fifth);
  CheckFailureLine(reduced, "JPEG: ");
  if (reduced) {
    const orbel::Size got = reduced->Graphic.Pixels.GetSize();
    Check(got.Width >= asked.Width && got.Height >= asked.Height);
    Check(got.Width <= reduced->FullSize.Width && got.Height <= reduced->FullSize.Height);
  }
  const orbel::Result<orbel::DecodedPicture> fitted =
      orbel::platform::DecodeJpegBytes(bytes, fifth, orbel::DecodeFit::Fit);
  CheckFailureLine(fitted, "JPEG: ");
  Check(!fitted == !reduced);
  if (fitted && reduced && fitted->Graphic.Pixels.GetSize() == asked &&
      reduced->Graphic.Pixels.GetSize() != asked) {
    const auto want = orbel::Resample(reduced->Graphic.Pixels, asked.Width, asked.Height);
    Check(want && *want == fitted->Graphic.Pixels);
  }
  return 0;
}
