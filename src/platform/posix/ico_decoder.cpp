// Our reader of icon files, and the PNG reader their large entries need.
//
// Which image of an icon file is shown is chosen by ChooseIconEntry; the
// image is a device-independent bitmap with an AND mask or, for large
// images, PNG data.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "codecs/icon_directory.h"
#include "platform/posix/picture_readers.h"

namespace orbel::platform {
DecodeResult DecodePngBytes(std::span<const uint8_t> data) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
    return DecodeResult::Fail(std::string("PNG: ") + image.message);
  const auto fail = [&](const std::string& why) {
    png_image_free(&image);
    return DecodeResult::Fail("PNG: " + why);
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
    bool translucent = false;
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* s = bgra.data() + static_cast<size_t>(y) * w * 4;
      uint8_t* d = pic.Graphic.Pixels.Row(y);
      uint8_t* m = pic.Graphic.Mask.data() + static_cast<size_t>(y) * w;
      for (int32_t x = 0; x < w; ++x, s += 4, d += 3) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
        m[x] = s[3];
        translucent |= s[3] != 255;
      }
    }
    if (!translucent) pic.Graphic.Mask.clear();
    pic.FullSize = {w, h};
    png_image_free(&image);
    return {std::move(pic), {}};
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
}

DecodeResult DecodeIcoBytes(std::span<const uint8_t> file) {
  const std::optional<IconEntry> entry = ChooseIconEntry(file);
  if (!entry) return DecodeResult::Fail("icon: not an icon file, or no readable image");
  DecodeResult r = entry->Png ? DecodePngBytes(entry->Data) : DecodeDib(entry->Data, true);
  if (!r.Ok()) r.Error = "icon: " + r.Error;
  return r;
}

}  // namespace orbel::platform
