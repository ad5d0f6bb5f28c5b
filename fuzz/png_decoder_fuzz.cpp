// libFuzzer target: PNG files through libpng, as a saver with today's formats reads them
// (the eXIf chunk's orientation applied).
// Any input must come back as a picture or as a one-line error, and a
// picture keeps the promises of CheckAlphaPicture.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_checks.h"
#include "platform/posix/picture_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orbel::fuzz::CheckAlphaPicture(
      orbel::platform::DecodePngFile(std::span<const uint8_t>(data, size)), "PNG: ");
  return 0;
}
