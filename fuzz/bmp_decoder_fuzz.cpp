// Fuzzes our bitmap reader, both as a file and as an icon's device-
// independent bitmap with its AND mask.
#include <cstddef>
#include <cstdint>

#include "platform/posix/picture_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  orbel::DecodeBmpBytes(bytes);
  if (size > 14) orbel::DecodeDib(bytes.subspan(14), true);
  return 0;
}
