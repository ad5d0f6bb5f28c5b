// libFuzzer target: the tool's bitmap file reader. Any input must come back
// as a picture or as a one-line error; a picture must survive a round trip
// through the writer unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codecs/bmp_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const orbel::BmpReadResult r = orbel::ReadBmp(std::span<const uint8_t>(data, size));
  if (!r.Ok()) {
    if (r.Error.empty() || r.Error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const orbel::BmpReadResult again = orbel::ReadBmp(orbel::EncodeBmp24(*r.Picture));
  if (!again.Ok() || !(*again.Picture == *r.Picture)) std::abort();
  return 0;
}
