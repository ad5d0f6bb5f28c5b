// libFuzzer target: our icon reader: the directory, the choice of entry, and
// the bitmap and PNG entries behind it. Any input must come back as a
// picture or as a one-line error.
#include <cstddef>
#include <cstdint>

#include "fuzz_checks.h"
#include "platform/posix/picture_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const orbel::Result<orbel::DecodedPicture> r =
      orbel::platform::DecodeIcoBytes(std::span<const uint8_t>(data, size));
  orbel::fuzz::CheckFailureLine(r, "icon: ");
  return 0;
}
