// PNG stills through libpng, written to memory: 8-bit RGB rows, no
// interlacing, no ancillary chunks, so the same picture always gives the
// same bytes.
#include <png.h>

#include <vector>

#include "picture_files.h"

namespace orbeltool {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

orbel::Result<std::string> EncodePng(const orbel::Bitmap& picture) {
  if (picture.Empty()) return orbel::Error{"cannot write an empty picture as PNG"};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return orbel::Error{"libpng cannot start"};
  png_infop info = png_create_info_struct(png);
  std::string out;
  // Kept outside the jump-protected part: libpng leaves by longjmp on an
  // error, past any destructor in between.
  std::vector<png_byte> row(static_cast<size_t>(picture.Width()) * 3);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return orbel::Error{"libpng cannot encode the picture"};
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width()),
               static_cast<png_uint_32>(picture.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < picture.Height(); ++y) {
    const uint8_t* bgr = picture.Row(y);
    for (size_t x = 0; x < static_cast<size_t>(picture.Width()); ++x) {
      row[x * 3] = bgr[x * 3 + 2];
      row[x * 3 + 1] = bgr[x * 3 + 1];
      row[x * 3 + 2] = bgr[x * 3];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace orbeltool
