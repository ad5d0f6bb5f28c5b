// Our reader of icon files, and the PNG reader their large entries need.
//
// An icon file is a directory of images of different sizes and depths. We
// show the largest one, the deepest among equally large ones, judged by the
// image's own header (directory entries are often wrong about size and
// depth). Entries are device-independent bitmaps with an AND mask, or, for
// large images, PNG data.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include <png.h>

#include "platform/posix/picture_readers.h"

namespace orbel::platform {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint16_t Le16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}
uint32_t Le32(std::span<const uint8_t> d, size_t at) {
  return uint32_t{d[at]} | uint32_t{d[at + 1]} << 8 | uint32_t{d[at + 2]} << 16 |
         uint32_t{d[at + 3]} << 24;
}
uint32_t Be32(std::span<const uint8_t> d, size_t at) {
  return uint32_t{d[at]} << 24 | uint32_t{d[at + 1]} << 16 | uint32_t{d[at + 2]} << 8 |
         uint32_t{d[at + 3]};
}

bool IsPng(std::span<const uint8_t> d) {
  return d.size() >= 8 && std::memcmp(d.data(), kPngSignature, 8) == 0;
}

struct Candidate {
  std::span<const uint8_t> data;
  uint64_t area = 0;
  uint32_t depth = 0;
};

// Size and depth from the image's own header; false when the entry is not
// readable enough to judge.
bool Judge(std::span<const uint8_t> d, Candidate& c) {
  if (IsPng(d)) {
    // The first chunk of a PNG is IHDR: width, height, bit depth, colour type.
    if (d.size() < 8 + 8 + 13 || std::memcmp(d.data() + 12, "IHDR", 4) != 0) return false;
    const uint32_t w = Be32(d, 16), h = Be32(d, 20);
    const uint8_t bitDepth = d[24], colorType = d[25];
    const uint32_t channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    c.area = uint64_t{w} * h;
    c.depth = bitDepth * channels;
    return true;
  }
  if (d.size() < 16) return false;
  const uint32_t headerSize = Le32(d, 0);
  if (headerSize < 40) return false;
  const int32_t w = static_cast<int32_t>(Le32(d, 4));
  const int32_t h = static_cast<int32_t>(Le32(d, 8));
  if (w <= 0 || h == 0) return false;
  c.area = static_cast<uint64_t>(w) * (static_cast<uint64_t>(h < 0 ? -int64_t{h} : h) / 2);
  c.depth = Le16(d, 14);
  return true;
}

}  // namespace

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
  if (image.width == 0 || image.height == 0 || image.width > INT32_MAX ||
      image.height > INT32_MAX)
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
  if (file.size() < 6) return DecodeResult::Fail("icon: file too short");
  if (Le16(file, 0) != 0 || Le16(file, 2) != 1) return DecodeResult::Fail("icon: not an icon file");
  const size_t count = Le16(file, 4);
  if (count == 0) return DecodeResult::Fail("icon: no images");
  if (file.size() - 6 < count * 16) return DecodeResult::Fail("icon: truncated directory");
  Candidate best;
  bool found = false;
  for (size_t i = 0; i < count; ++i) {
    const size_t e = 6 + 16 * i;
    const uint32_t size = Le32(file, e + 8), offset = Le32(file, e + 12);
    if (offset > file.size() || size > file.size() - offset) continue;
    Candidate c;
    c.data = file.subspan(offset, size);
    if (!Judge(c.data, c)) continue;
    if (!found || c.area > best.area || (c.area == best.area && c.depth > best.depth)) {
      best = c;
      found = true;
    }
  }
  if (!found) return DecodeResult::Fail("icon: no readable image");
  DecodeResult r = IsPng(best.data) ? DecodePngBytes(best.data) : DecodeDib(best.data, true);
  if (!r.Ok()) r.Error = "icon: " + r.Error;
  return r;
}

}  // namespace orbel::platform
