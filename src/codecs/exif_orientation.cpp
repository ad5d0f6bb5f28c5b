#include "codecs/exif_orientation.h"

#include <cstring>
#include <optional>

#include "codecs/byte_reader.h"

namespace orbel {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// The orientation from a TIFF block (the Exif payload after "Exif\0\0"):
// the byte order, the magic number 42, the first directory's offset, then
// its entries of 12 bytes (tag, type, count, value).
int TiffOrientation(std::span<const uint8_t> tiff) {
  if (tiff.size() < 8) return 1;
  ByteReader::Order order;
  if (tiff[0] == 'I' && tiff[1] == 'I')
    order = ByteReader::Order::LittleEndian;
  else if (tiff[0] == 'M' && tiff[1] == 'M')
    order = ByteReader::Order::BigEndian;
  else
    return 1;
  const ByteReader r(tiff, order);
  const std::optional<uint32_t> ifd = r.U32(4);
  if (r.U16(2) != 42 || !ifd) return 1;
  const std::optional<uint16_t> count = r.U16(*ifd);
  if (!count) return 1;
  for (uint32_t i = 0; i < *count; ++i) {
    const size_t e = size_t{*ifd} + 2 + size_t{i} * 12;
    const std::optional<uint16_t> tag = r.U16(e), type = r.U16(e + 2), value = r.U16(e + 8);
    const std::optional<uint32_t> num = r.U32(e + 4);
    if (!tag || !type || !num || !value) return 1;
    if (*tag == kOrientationTag)
      return (*type == kShortType && *num == 1 && *value >= 1 && *value <= 8) ? int{*value} : 1;
  }
  return 1;
}

}  // namespace

int JpegExifOrientation(std::span<const uint8_t> file) {
  const ByteReader r(file, ByteReader::Order::BigEndian);
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return 1;
  size_t at = 2;
  while (r.Has(at, 4)) {
    if (file[at] != 0xFF) return 1;
    const uint8_t marker = file[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return 1;  // end of image / start of scan
    // A segment: marker, length (counting itself), payload.
    const size_t len = r.U16(at + 2).value_or(0);
    if (len < 2) return 1;
    const std::optional<std::span<const uint8_t>> payload = r.Span(at + 4, len - 2);
    if (!payload) return 1;
    if (marker == 0xE1 && payload->size() >= 6 && std::memcmp(payload->data(), "Exif\0\0", 6) == 0)
      return TiffOrientation(payload->subspan(6));
    at += 2 + len;
  }
  return 1;
}

Bitmap ApplyOrientation(Bitmap src, int orientation) {
  if (orientation < 2 || orientation > 8 || src.Empty()) return src;
  const int32_t w = src.Width(), h = src.Height();
  const bool swap = OrientationSwapsAxes(orientation);
  Bitmap out(swap ? h : w, swap ? w : h);
  const int32_t ow = out.Width(), oh = out.Height();
  for (int32_t y = 0; y < oh; ++y) {
    uint8_t* d = out.Row(y);
    for (int32_t x = 0; x < ow; ++x, d += 3) {
      int32_t sx, sy;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          sy = y;
          break;  // mirrored
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;  // half turn
        case 4:
          sx = x;
          sy = h - 1 - y;
          break;  // flipped
        case 5:
          sx = y;
          sy = x;
          break;  // transposed
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;  // quarter turn clockwise
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;  // transversed
        default:
          sx = w - 1 - y;
          sy = x;
          break;  // 8: quarter turn anticlockwise
      }
      const uint8_t* s = src.Row(sy) + static_cast<size_t>(sx) * 3;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  return out;
}

}  // namespace orbel
