#include "codecs/exif_orientation.h"

#include <cstring>
#include <optional>

#include "codecs/byte_reader.h"
#include "codecs/tiff_block.h"

namespace orbel {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;

// The orientation from a TIFF block (the Exif payload after "Exif\0\0"):
// the first directory's orientation tag, 1 when it has none or a bad one.
int TiffOrientation(std::span<const uint8_t> tiff) {
  const TiffBlockReader block(tiff);
  const std::optional<uint32_t> ifd = block.FirstDirectory();
  const std::optional<uint16_t> value = ifd ? block.Short(*ifd, kOrientationTag) : std::nullopt;
  return value && *value >= 1 && *value <= 8 ? int{*value} : 1;
}

}  // namespace

int TiffFileOrientation(std::span<const uint8_t> file) { return TiffOrientation(file); }

namespace {
// The Exif payload of a PNG or WebP chunk: the TIFF block itself, though
// some writers keep the "Exif\0\0" that JPEG files put before it.
std::span<const uint8_t> ExifPayloadBlock(std::span<const uint8_t> payload) {
  if (payload.size() >= 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0)
    payload = payload.subspan(6);
  return payload;
}
}  // namespace

std::optional<std::span<const uint8_t>> PngExifBlock(std::span<const uint8_t> file) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return std::nullopt;
  const ByteReader r(file, ByteReader::Order::BigEndian);
  // Chunks: length, type, data, CRC; each moves on by at least 12 bytes.
  for (size_t at = 8; r.Has(at, 12);) {
    const uint32_t len = *r.U32(at);
    const std::optional<std::span<const uint8_t>> data = r.Span(at + 8, len);
    if (!data) return std::nullopt;
    if (std::memcmp(file.data() + at + 4, "eXIf", 4) == 0) return ExifPayloadBlock(*data);
    if (std::memcmp(file.data() + at + 4, "IEND", 4) == 0) return std::nullopt;
    at += size_t{12} + len;
  }
  return std::nullopt;
}

std::optional<std::span<const uint8_t>> WebpExifBlock(std::span<const uint8_t> file) {
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
      std::memcmp(file.data() + 8, "WEBP", 4) != 0)
    return std::nullopt;
  const ByteReader r(file, ByteReader::Order::LittleEndian);
  // Chunks: four-character code, length, data padded to an even length.
  for (size_t at = 12; r.Has(at, 8);) {
    const uint32_t len = *r.U32(at + 4);
    const std::optional<std::span<const uint8_t>> data = r.Span(at + 8, len);
    if (!data) return std::nullopt;
    if (std::memcmp(file.data() + at, "EXIF", 4) == 0) return ExifPayloadBlock(*data);
    at += size_t{8} + len + (len & 1);
  }
  return std::nullopt;
}

std::optional<std::span<const uint8_t>> JpegExifBlock(std::span<const uint8_t> file) {
  const ByteReader r(file, ByteReader::Order::BigEndian);
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return std::nullopt;
  size_t at = 2;
  while (r.Has(at, 4)) {
    if (file[at] != 0xFF) return std::nullopt;
    const uint8_t marker = file[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end of image / start of scan
    // A segment: marker, length (counting itself), payload.
    const size_t len = r.U16(at + 2).value_or(0);
    if (len < 2) return std::nullopt;
    const std::optional<std::span<const uint8_t>> payload = r.Span(at + 4, len - 2);
    if (!payload) return std::nullopt;
    if (marker == 0xE1 && payload->size() >= 6 && std::memcmp(payload->data(), "Exif\0\0", 6) == 0)
      return payload->subspan(6);
    at += 2 + len;
  }
  return std::nullopt;
}

namespace {
int BlockOrientation(const std::optional<std::span<const uint8_t>>& block) {
  return block ? TiffOrientation(*block) : 1;
}
}  // namespace

int PngExifOrientation(std::span<const uint8_t> file) {
  return BlockOrientation(PngExifBlock(file));
}
int WebpExifOrientation(std::span<const uint8_t> file) {
  return BlockOrientation(WebpExifBlock(file));
}
int JpegExifOrientation(std::span<const uint8_t> file) {
  return BlockOrientation(JpegExifBlock(file));
}

namespace {

// Where the pixel (x, y) of the upright picture comes from in the stored
// one of w x h.
Point StoredPixelOf(int orientation, int32_t x, int32_t y, int32_t w, int32_t h) {
  switch (orientation) {
    case 2: return {w - 1 - x, y};          // mirrored
    case 3: return {w - 1 - x, h - 1 - y};  // half turn
    case 4: return {x, h - 1 - y};          // flipped
    case 5: return {y, x};                  // transposed
    case 6: return {y, h - 1 - x};          // quarter turn clockwise
    case 7: return {w - 1 - y, h - 1 - x};  // transversed
    default: return {w - 1 - y, x};         // 8: quarter turn anticlockwise
  }
}

}  // namespace

Bitmap ApplyOrientation(Bitmap src, int orientation) {
  if (orientation < 2 || orientation > 8 || src.Empty()) return src;
  const int32_t w = src.Width(), h = src.Height();
  const bool swap = OrientationSwapsAxes(orientation);
  Bitmap out(swap ? h : w, swap ? w : h);
  const int32_t ow = out.Width(), oh = out.Height();
  for (int32_t y = 0; y < oh; ++y) {
    uint8_t* d = out.Row(y);
    for (int32_t x = 0; x < ow; ++x, d += 3) {
      const Point p = StoredPixelOf(orientation, x, y, w, h);
      const uint8_t* s = src.Row(p.Y) + static_cast<size_t>(p.X) * 3;
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  return out;
}

TGraphic ApplyOrientation(TGraphic src, int orientation) {
  if (orientation < 2 || orientation > 8 || src.Pixels.Empty()) return src;
  const int32_t w = src.Pixels.Width(), h = src.Pixels.Height();
  TGraphic out;
  out.Pixels = ApplyOrientation(std::move(src.Pixels), orientation);
  if (src.Mask.empty()) return out;
  const int32_t ow = out.Pixels.Width(), oh = out.Pixels.Height();
  out.Mask.resize(src.Mask.size());
  for (int32_t y = 0; y < oh; ++y)
    for (int32_t x = 0; x < ow; ++x) {
      const Point p = StoredPixelOf(orientation, x, y, w, h);
      out.Mask[static_cast<size_t>(y) * ow + x] = src.Mask[static_cast<size_t>(p.Y) * w + p.X];
    }
  return out;
}

}  // namespace orbel
