// Helpers shared by the codec and decoder tests: the picture fixtures' bytes,
// and bitmaps and icons built byte by byte for the variants ImageMagick does
// not write.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/file_system.h"
#include "raster/bitmap.h"

namespace orbel::testing {

// The bytes of tests/data/pictures/<name>.
inline std::vector<uint8_t> PictureBytes(const std::string& name) {
  const Result<std::string> b =
      platform::SystemFileSystem().ReadFile(std::string(ORBEL_TEST_DATA_DIR) + "/pictures/" + name);
  EXPECT_TRUE(b) << name;
  return b ? std::vector<uint8_t>(b->begin(), b->end()) : std::vector<uint8_t>{};
}

// Whether r failed with one line of text that starts with prefix (the
// kind of file, as in "bitmap: ").
template <typename T>
::testing::AssertionResult FailsWithOneLine(const Result<T>& r, std::string_view prefix = {}) {
  if (r) return ::testing::AssertionFailure() << "it succeeded";
  const std::string& m = r.Message();
  if (m.size() <= prefix.size() || !m.starts_with(prefix) || m.find('\n') != std::string::npos)
    return ::testing::AssertionFailure() << "it failed with \"" << m << "\"";
  return ::testing::AssertionSuccess();
}

// v cut to its first keep bytes.
inline std::vector<uint8_t> Cut(std::vector<uint8_t> v, size_t keep) {
  v.resize(std::min(keep, v.size()));
  return v;
}

// bytes with the little-endian field of `width` bytes at `at` set to value.
inline std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, uint32_t value,
                                 int width = 1) {
  for (int i = 0; i < width; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

// Appends the low `bytes` bytes of x, little-endian.
inline void Put(std::vector<uint8_t>& v, uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A DIB: info header (12 or 40 bytes), then extra (masks, colour table),
// then pixels.
inline std::vector<uint8_t> Dib(uint32_t headerSize, int32_t w, int32_t h, uint16_t bits,
                                uint32_t compression, const std::vector<uint8_t>& extra,
                                const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> d;
  Put(d, headerSize, 4);
  if (headerSize == 12) {
    Put(d, static_cast<uint32_t>(w), 2), Put(d, static_cast<uint32_t>(h), 2);
    Put(d, 1, 2), Put(d, bits, 2);
  } else {
    Put(d, static_cast<uint32_t>(w), 4), Put(d, static_cast<uint32_t>(h), 4);
    Put(d, 1, 2), Put(d, bits, 2), Put(d, compression, 4);
    for (int i = 0; i < 5; ++i) Put(d, 0, 4);
  }
  d.insert(d.end(), extra.begin(), extra.end());
  d.insert(d.end(), pixels.begin(), pixels.end());
  return d;
}

// A bitmap file of dib whose pixel rows start pixelsInDib bytes into it.
inline std::vector<uint8_t> BmpFile(const std::vector<uint8_t>& dib, uint32_t pixelsInDib) {
  std::vector<uint8_t> f = {'B', 'M'};
  Put(f, static_cast<uint32_t>(14 + dib.size()), 4);
  Put(f, 0, 4);
  Put(f, 14 + pixelsInDib, 4);
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

// A colour table: four bytes an entry, three in a core (OS/2) bitmap.
inline std::vector<uint8_t> Palette(std::initializer_list<Bgr> colours, bool core = false) {
  std::vector<uint8_t> p;
  for (Bgr c : colours) {
    p.insert(p.end(), {c.B, c.G, c.R});
    if (!core) p.push_back(0);
  }
  return p;
}

constexpr Bgr kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0}, kBlack{0, 0, 0};

// The DIB of a 4-bit 2 x 2 icon image whose AND mask hides the top-right
// pixel: red on the top row, green below.
inline std::vector<uint8_t> MaskedIconDib() {
  std::vector<uint8_t> palette = Palette({kRed, kGreen});
  palette.resize(16 * 4, 0);
  // Colour rows bottom-up (4 bytes each), then AND rows bottom-up.
  const std::vector<uint8_t> rows = {0x11, 0, 0, 0, 0x00, 0, 0, 0, 0x00, 0, 0, 0, 0x40, 0, 0, 0};
  return Dib(40, 2, 4, 4, 0, palette, rows);
}

// An icon file of that one image.
inline std::vector<uint8_t> MaskedIcon() {
  const std::vector<uint8_t> dib = MaskedIconDib();
  std::vector<uint8_t> f;
  Put(f, 0, 2), Put(f, 1, 2), Put(f, 1, 2);
  f.insert(f.end(), {2, 2, 16, 0});
  Put(f, 1, 2), Put(f, 4, 2), Put(f, static_cast<uint32_t>(dib.size()), 4), Put(f, 22, 4);
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

// One field of an Exif directory: its tag and type, and its value as bytes
// (the count is the number of bytes: the byte types only).
struct ExifField {
  uint16_t Tag, Type;
  std::vector<uint8_t> Value;
};
inline std::vector<uint8_t> ExifText(std::string_view s, bool nul = true) {
  std::vector<uint8_t> v(s.begin(), s.end());
  if (nul) v.push_back(0);
  return v;
}

// An Exif block (the TIFF structure) whose first directory holds ifd0 and,
// when exif is not empty, a pointer to a second directory holding exif.
// Values longer than four bytes follow both directories.
inline std::vector<uint8_t> ExifBlockOf(std::vector<ExifField> ifd0,
                                        const std::vector<ExifField>& exif = {},
                                        bool little = true) {
  const auto put = [little](std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i)
      v.push_back(static_cast<uint8_t>(x >> (8 * (little ? i : bytes - 1 - i))));
  };
  const auto dirSize = [](size_t n) { return static_cast<uint32_t>(2 + 12 * n + 4); };
  const size_t n0 = ifd0.size() + (exif.empty() ? 0 : 1);
  const uint32_t exifAt = 8 + dirSize(n0);
  uint32_t dataAt = exifAt + (exif.empty() ? 0 : dirSize(exif.size()));
  std::vector<uint8_t> data;
  std::vector<uint8_t> out = {little ? uint8_t{'I'} : uint8_t{'M'},
                              little ? uint8_t{'I'} : uint8_t{'M'}};
  put(out, 42, 2);
  put(out, 8, 4);
  const auto directory = [&](const std::vector<ExifField>& fields, bool pointer) {
    put(out, static_cast<uint32_t>(fields.size() + (pointer ? 1 : 0)), 2);
    for (const ExifField& f : fields) {
      put(out, f.Tag, 2);
      put(out, f.Type, 2);
      put(out, static_cast<uint32_t>(f.Value.size()), 4);
      if (f.Value.size() <= 4) {
        std::vector<uint8_t> inline4 = f.Value;
        inline4.resize(4, 0);
        out.insert(out.end(), inline4.begin(), inline4.end());
      } else {
        put(out, dataAt + static_cast<uint32_t>(data.size()), 4);
        data.insert(data.end(), f.Value.begin(), f.Value.end());
      }
    }
    if (pointer) {
      put(out, 0x8769, 2), put(out, 4, 2), put(out, 1, 4), put(out, exifAt, 4);
    }
    put(out, 0, 4);
  };
  directory(ifd0, !exif.empty());
  if (!exif.empty()) directory(exif, false);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// jpeg (a whole JPEG file) with an Exif segment holding block put right
// after its start-of-image marker.
inline std::vector<uint8_t> WithExifSegment(std::vector<uint8_t> jpeg,
                                            const std::vector<uint8_t>& block) {
  std::vector<uint8_t> seg = {0xFF,
                              0xE1,
                              static_cast<uint8_t>((block.size() + 8) >> 8),
                              static_cast<uint8_t>(block.size() + 8),
                              'E',
                              'x',
                              'i',
                              'f',
                              0,
                              0};
  seg.insert(seg.end(), block.begin(), block.end());
  jpeg.insert(jpeg.begin() + std::min<size_t>(2, jpeg.size()), seg.begin(), seg.end());
  return jpeg;
}

}  // namespace orbel::testing
