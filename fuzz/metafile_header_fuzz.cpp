// libFuzzer target: the metafile headers (codecs/metafile_header.h), read as
// a Windows metafile and as an enhanced one. Any input must come back as a
// size to play at or as a one-line error; a size is never empty or over the
// bitmap limit, and the records never start past the end of the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/metafile_header.h"
#include "fuzz_checks.h"
#include "raster/bitmap.h"

namespace {

using orbel::fuzz::Check;
using orbel::fuzz::CheckFailureLine;

void CheckPixels(orbel::Size s) {
  Check(s.Width > 0 && s.Height > 0 && orbel::Bitmap::SizeAllowed(s.Width, s.Height));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const orbel::Result<orbel::WmfPlacement> wmf = orbel::ReadWmfHeader(bytes);
  CheckFailureLine(wmf, "metafile: ");
  if (wmf) {
    CheckPixels(wmf->Pixels);
    Check(wmf->RecordsAt <= size);
    Check(wmf->WindowExt.Width != 0 && wmf->WindowExt.Height != 0);
  }
  const orbel::Result<orbel::Size> emf = orbel::ReadEmfHeader(bytes);
  CheckFailureLine(emf, "metafile: ");
  if (emf) CheckPixels(*emf);
  return 0;
}
