// PNG on Linux (libpng's simplified reader): the PNG images of icons, and
// PNG files themselves for a saver that reads today's formats.
#include <png.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "codecs/decoding_policy.h"
#include "codecs/exif_orientation.h"
#include "platform/posix/picture_readers.h"

namespace orbel::platform {
namespace {

struct PngRows {
  Size Picture;
  // Rows of 32-bit BGRA, without padding. Left unset until decoded, so a
  // file cut short costs only the memory of what it held.
  std::unique_ptr<uint8_t[]> Bgra;
};

// The whole picture as 8-bit BGRA with straight (not premultiplied) alpha.
// The declared size is checked before any buffer is made for it.
Result<PngRows> ReadPng(std::span<const uint8_t> data) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
    return Error{std::string("PNG: ") + image.message};
  const Result<Size> size = CheckedRgbaSize(image.width, image.height, "PNG");
  if (!size) {
    png_image_free(&image);
    return size.Failure();
  }
  image.format = PNG_FORMAT_BGRA;
  // 16-bit samples are taken as the same sRGB values as 8-bit ones, as
  // other readers do, rather than as linear light (which would brighten them).
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  try {
    PngRows rows{*size, std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size->Width) *
                                                                  size->Height * 4)};
    if (!png_image_finish_read(&image, nullptr, rows.Bgra.get(), 0, nullptr)) {
      std::string why = image.message;
      png_image_free(&image);
      return Error{"PNG: " + why};
    }
    return rows;
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    return Error{"PNG: out of memory"};
  }
}

}  // namespace

Result<DecodedPicture> DecodePngBytes(std::span<const uint8_t> data) {
  Result<PngRows> rows = ReadPng(data);
  if (!rows) return rows.Failure();
  DecodedPicture pic;
  pic.Graphic = GraphicFromBgra(rows->Bgra.get(), rows->Picture,
                                static_cast<size_t>(rows->Picture.Width) * 4);
  pic.FullSize = rows->Picture;
  return pic;
}

Result<DecodedPicture> DecodePngFile(std::span<const uint8_t> file) {
  Result<PngRows> rows = ReadPng(file);
  if (!rows) return rows.Failure();
  return FinishAlphaPicture(GraphicFromBgra(rows->Bgra.get(), rows->Picture,
                                            static_cast<size_t>(rows->Picture.Width) * 4),
                            PngExifOrientation(file));
}

}  // namespace orbel::platform
