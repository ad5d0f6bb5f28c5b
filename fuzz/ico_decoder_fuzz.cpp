// Fuzzes our icon reader: the directory, the choice of entry, and the
// bitmap and PNG entries behind it.
#include <cstddef>
#include <cstdint>

#include "platform/posix/picture_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orbel::platform::DecodeIcoBytes(std::span<const uint8_t>(data, size));
  return 0;
}
