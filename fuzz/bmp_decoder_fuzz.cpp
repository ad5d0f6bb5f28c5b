// libFuzzer target: our one bitmap reader, both as a file and as an icon's
// device-independent bitmap with its AND mask. Any input must come back as
// a picture or as a one-line error; a picture must survive a round trip
// through the writer unchanged.
//
// A run-length file of a few hundred bytes may rightly declare a picture
// near the bitmap limit (an end-of-picture code leaves the rest black). The
// round trip, which exercises the writer's rows and padding as well on a
// small picture, is kept to pictures of up to 16 MB, so such an input costs
// one decode rather than three and no unit is slow for the fuzzer's sake.
#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/bmp_decoder.h"
#include "codecs/bmp_io.h"
#include "fuzz_checks.h"

using orbel::fuzz::Check;
using orbel::fuzz::CheckFailureLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const orbel::Result<orbel::DecodedPicture> file = orbel::DecodeBmpBytes(bytes);
  CheckFailureLine(file, "bitmap: ");
  constexpr size_t kRoundTripBytes = size_t{16} << 20;
  if (file) {
    Check(!file->Graphic.HasTransparency() && file->FullSize == file->Graphic.Pixels.GetSize());
  }
  if (file && file->Graphic.Pixels.ByteSize() <= kRoundTripBytes) {
    const orbel::Result<orbel::DecodedPicture> again =
        orbel::DecodeBmpBytes(orbel::EncodeBmp24(file->Graphic.Pixels));
    Check(again && again->Graphic.Pixels == file->Graphic.Pixels);
  }
  if (size > 14) {
    const orbel::Result<orbel::DecodedPicture> icon = orbel::DecodeDib(bytes.subspan(14), true);
    CheckFailureLine(icon, "bitmap: ");
    if (icon && icon->Graphic.HasTransparency())
      Check(icon->Graphic.Mask.size() == static_cast<size_t>(icon->Graphic.Pixels.Width()) *
                                             static_cast<size_t>(icon->Graphic.Pixels.Height()));
  }
  return 0;
}
