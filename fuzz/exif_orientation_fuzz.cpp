// libFuzzer target: the Exif orientation of a JPEG file (APP1 segments and
// the TIFF directory inside them). Any input gives an orientation from 1 to
// 8, and turning a small picture by it keeps its pixels and swaps its sides
// exactly when the orientation says so.
#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/exif_orientation.h"
#include "fuzz_checks.h"

using orbel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int orientation = orbel::JpegExifOrientation(std::span<const uint8_t>(data, size));
  Check(orientation >= 1 && orientation <= 8);
  orbel::Bitmap b(3, 2);
  b.SetPixel(0, 0, orbel::Bgr{1, 2, 3});
  const orbel::Bitmap turned = orbel::ApplyOrientation(b, orientation);
  Check(turned.GetSize() == orbel::OrientedSize({3, 2}, orientation));
  int marked = 0;
  for (int32_t y = 0; y < turned.Height(); ++y)
    for (int32_t x = 0; x < turned.Width(); ++x)
      marked += turned.Pixel(x, y) == orbel::Bgr{1, 2, 3};
  Check(marked == 1);
  return 0;
}
