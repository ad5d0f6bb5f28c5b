// WebP on Linux (libwebp), for a saver that reads today's formats: lossy
// and lossless still pictures, with their alpha. An animation is refused
// (libwebp's still decoder reads none of its frames).
#include <webp/decode.h>

#include <memory>
#include <new>
#include <string>

#include "codecs/decoding_policy.h"
#include "codecs/exif_orientation.h"
#include "platform/posix/picture_readers.h"

namespace orbel::platform {

Result<DecodedPicture> DecodeWebpBytes(std::span<const uint8_t> file) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK)
    return Error{"WebP: not a readable file"};
  if (features.has_animation) return Error{"WebP: animations are not shown"};
  if (features.width < 0 || features.height < 0) return Error{"WebP: bad picture size"};
  const Result<Size> size = CheckedRgbaSize(static_cast<uint64_t>(features.width),
                                            static_cast<uint64_t>(features.height), "WebP");
  if (!size) return size.Failure();
  const size_t stride = static_cast<size_t>(size->Width) * 4;
  const size_t bytes = stride * static_cast<size_t>(size->Height);
  // Left unset until decoded, so a file cut short costs only what it held.
  std::unique_ptr<uint8_t[]> bgra;
  try {
    bgra = std::make_unique_for_overwrite<uint8_t[]>(bytes);
  } catch (const std::bad_alloc&) {
    return Error{"WebP: out of memory"};
  }
  if (!WebPDecodeBGRAInto(file.data(), file.size(), bgra.get(), bytes, static_cast<int>(stride)))
    return Error{"WebP: broken picture data"};
  return FinishAlphaPicture(GraphicFromBgra(bgra.get(), *size, stride), WebpExifOrientation(file));
}

}  // namespace orbel::platform
