// libFuzzer target: WebP files through libwebp (lossy and lossless still pictures, the
// EXIF chunk's orientation applied).
// Any input must come back as a picture or as a one-line error, and a
// picture keeps the promises of CheckAlphaPicture.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_checks.h"
#include "platform/posix/picture_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orbel::fuzz::CheckAlphaPicture(
      orbel::platform::DecodeWebpBytes(std::span<const uint8_t>(data, size)), "WebP: ");
  return 0;
}
