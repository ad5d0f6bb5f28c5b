// The picture holder's own file types on Linux: bitmaps and icons through
// our readers. Metafiles need the Windows graphics interface to play them,
// so here they are refused like any unknown type (the show keeps the
// previous picture).
#include "codecs/file_bytes.h"
#include "platform/picture_decoders.h"
#include "platform/posix/picture_readers.h"

namespace orbel::platform {

DecodeResult LoadGraphicByExtension(const std::string& path, const std::string& upperExt) {
  DecodeResult (*decode)(std::span<const uint8_t>) = nullptr;
  if (upperExt == ".BMP")
    decode = DecodeBmpBytes;
  else if (upperExt == ".ICO")
    decode = DecodeIcoBytes;
  else if (upperExt == ".WMF" || upperExt == ".EMF")
    return DecodeResult::Fail("metafiles cannot be shown on this platform: " + path);
  else
    return DecodeResult::Fail("unknown picture file type '" + upperExt + "': " + path);
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return DecodeResult::Fail("cannot read " + path);
  DecodeResult r = decode(*bytes);
  if (!r.Ok()) r.Error += " (" + path + ")";
  return r;
}

}  // namespace orbel::platform
