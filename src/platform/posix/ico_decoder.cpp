// The PNG reader that icons' large entries need on Linux (libpng), and the
// icon reader over it.
//
// Which image of an icon file is shown, and how a bitmap entry is read, is
// decided in codecs/icon_directory.h for both builds; only PNG data is read
// here.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "codecs/decoding_policy.h"
#include "codecs/icon_directory.h"
#include "platform/posix/picture_readers.h"

namespace orbel::platform {
Result<DecodedPicture> DecodePngBytes(std::span<const uint8_t> data) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
    return Error{std::string("PNG: ") + image.message};
  const auto fail = [&](const std::string& why) {
    png_image_free(&image);
    return Error{"PNG: " + why};
  };
  if (image.width == 0 || image.height == 0 || image.width > INT32_MAX || image.height > INT32_MAX)
    return fail("invalid size");
  const int32_t w = static_cast<int32_t>(image.width), h = static_cast<int32_t>(image.height);
  // The four-channel buffer is a third larger than the picture itself.
  if (!Bitmap::SizeAllowed(w, h) || uint64_t{image.width} * image.height * 4 > Bitmap::kMaxBytes)
    return fail("too large");
  image.format = PNG_FORMAT_BGRA;
  try {
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr))
      return fail(image.message);
    DecodedPicture pic;
    pic.Graphic.Pixels = Bitmap(w, h);
    pic.Graphic.Mask.resize(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y)
      CopyBgraPixels(bgra.data() + static_cast<size_t>(y) * w * 4, w, pic.Graphic.Pixels.Row(y),
                     pic.Graphic.Mask.data() + static_cast<size_t>(y) * w);
    DropOpaqueMask(pic.Graphic);
    pic.FullSize = {w, h};
    png_image_free(&image);
    return pic;
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
}

Result<DecodedPicture> DecodeIcoBytes(std::span<const uint8_t> file) {
  return DecodeIconBytes(file, DecodePngBytes);
}

}  // namespace orbel::platform
