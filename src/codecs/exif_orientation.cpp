#include "codecs/exif_orientation.h"

#include <cstring>

namespace orbel {
namespace {

struct Reader {
  const uint8_t* p;
  size_t n;
  bool little;
  bool U16(size_t at, uint32_t& v) const {
    if (at > n || n - at < 2) return false;
    v = little ? (p[at] | p[at + 1] << 8) : (p[at] << 8 | p[at + 1]);
    return true;
  }
  bool U32(size_t at, uint32_t& v) const {
    if (at > n || n - at < 4) return false;
    v = little ? (uint32_t{p[at]} | uint32_t{p[at + 1]} << 8 | uint32_t{p[at + 2]} << 16 |
                  uint32_t{p[at + 3]} << 24)
               : (uint32_t{p[at]} << 24 | uint32_t{p[at + 1]} << 16 | uint32_t{p[at + 2]} << 8 |
                  uint32_t{p[at + 3]});
    return true;
  }
};

// The orientation from a TIFF block (the Exif payload after "Exif\0\0").
int TiffOrientation(const uint8_t* t, size_t n) {
  if (n < 8) return 1;
  Reader r{t, n, false};
  if (t[0] == 'I' && t[1] == 'I')
    r.little = true;
  else if (!(t[0] == 'M' && t[1] == 'M'))
    return 1;
  uint32_t magic, ifd, count;
  if (!r.U16(2, magic) || magic != 42 || !r.U32(4, ifd) || !r.U16(ifd, count)) return 1;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t e = size_t{ifd} + 2 + size_t{i} * 12;
    uint32_t tag, type, num, value;
    if (!r.U16(e, tag) || !r.U16(e + 2, type) || !r.U32(e + 4, num) || !r.U16(e + 8, value))
      return 1;
    if (tag == 0x0112) return (type == 3 && num == 1 && value >= 1 && value <= 8) ? int(value) : 1;
  }
  return 1;
}

}  // namespace

int JpegExifOrientation(const uint8_t* data, size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 1;
  size_t at = 2;
  while (at + 4 <= size) {
    if (data[at] != 0xFF) return 1;
    const uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return 1;  // end of image / start of scan
    const size_t len = size_t{data[at + 2]} << 8 | data[at + 3];
    if (len < 2 || at + 2 + len > size) return 1;
    const uint8_t* seg = data + at + 4;
    const size_t segLen = len - 2;
    if (marker == 0xE1 && segLen >= 6 && std::memcmp(seg, "Exif\0\0", 6) == 0)
      return TiffOrientation(seg + 6, segLen - 6);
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
        case 2: sx = w - 1 - x; sy = y; break;          // mirrored
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;  // half turn
        case 4: sx = x; sy = h - 1 - y; break;          // flipped
        case 5: sx = y; sy = x; break;                  // transposed
        case 6: sx = y; sy = h - 1 - x; break;          // quarter turn clockwise
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;  // transversed
        default: sx = w - 1 - y; sy = x; break;         // 8: quarter turn anticlockwise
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
