// The icon reader on Linux. Which image of an icon file is shown, and how a
// bitmap entry is read, is decided in codecs/icon_directory.h for both
// builds; a PNG entry goes to the PNG reader (png_decoder.cpp).
#include "codecs/icon_directory.h"
#include "platform/posix/picture_readers.h"

namespace orbel::platform {

Result<DecodedPicture> DecodeIcoBytes(std::span<const uint8_t> file) {
  return DecodeIconBytes(file, DecodePngBytes);
}

}  // namespace orbel::platform
