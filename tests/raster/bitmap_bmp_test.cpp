// Bitmap sizes and the tool's bitmap file reader and writer: round trips,
// and a table of malformed files that must fail with a message, not crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "raster/bitmap.h"
#include "codecs/bmp_io.h"
#include "raster_fixtures.h"

namespace orbel {
namespace {

using testing::NoisePicture;

TEST(Bitmap, SizeLimitsAndResize) {
  EXPECT_TRUE(Bitmap(0, 5).Empty());
  EXPECT_TRUE(Bitmap(-1, 5).Empty());
  EXPECT_TRUE(Bitmap(INT32_MAX, INT32_MAX).Empty());  // would overflow width * height * 3
  EXPECT_FALSE(Bitmap::Create(100000, 100000).Ok());
  EXPECT_EQ(Bitmap(5, 2).Stride(), 16u);

  Bitmap b = NoisePicture(3, 2, 1);
  const Bitmap before = b;
  EXPECT_FALSE(b.Resize(-4, 2));
  EXPECT_EQ(b, before);
  ASSERT_TRUE(b.Resize(5, 3, {1, 2, 3}));
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x)
      EXPECT_EQ(b.Pixel(x, y), ((x < 3 && y < 2) ? before.Pixel(x, y) : Bgr{1, 2, 3}));
}

// Unset pixels are for producers that write every pixel; the padding they
// never write must still be defined (it reaches files and blits).
TEST(Bitmap, UnsetContentsKeepPaddingZeroAndTheSizeLimits) {
  for (int32_t w = 1; w <= 4; ++w) {
    {
      // Freed memory of the same size is what the allocator hands out next.
      Bitmap dirty(w, 3);
      std::memset(dirty.Data(), 0xA5, dirty.ByteSize());
    }
    const Bitmap b(w, 3, Bitmap::Contents::Unset);
    ASSERT_EQ(b.GetSize(), (Size{w, 3}));
    for (int32_t y = 0; y < 3; ++y)
      for (size_t i = static_cast<size_t>(w) * 3; i < b.Stride(); ++i)
        EXPECT_EQ(b.Row(y)[i], 0) << "width " << w << " row " << y << " byte " << i;
  }
  EXPECT_TRUE(Bitmap(-1, 5, Bitmap::Contents::Unset).Empty());
  EXPECT_FALSE(Bitmap::Create(100000, 100000, Bitmap::Contents::Unset).Ok());
}

TEST(BmpIo, RoundTripsEveryRowPadding) {
  for (int32_t w : {1, 2, 3, 4, 5, 31}) {
    const Bitmap pic = NoisePicture(w, 3, w);
    const BmpReadResult r = ReadBmp(EncodeBmp24(pic));
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(*r.Picture, pic) << "width " << w;
  }
}

// A minimal file: 40-byte info header, rows as given (already padded).
std::vector<uint8_t> File(int32_t w, int32_t h, uint16_t bits, uint32_t compression,
                          const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> f(54 + rows.size(), 0);
  std::copy(rows.begin(), rows.end(), f.begin() + 54);
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put(2, uint32_t(54 + rows.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, uint32_t(w), 4);
  put(22, uint32_t(h), 4);
  put(26, 1, 2);
  put(28, bits, 2);
  put(30, compression, 4);
  return f;
}

TEST(BmpIo, ReadsTopDownAnd32Bit) {
  // 2x2, 32 bits, top-down (negative height): rows in reading order.
  const std::vector<uint8_t> rows{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  const BmpReadResult r = ReadBmp(File(2, -2, 32, 0, rows));
  ASSERT_TRUE(r.Ok()) << r.Error;
  EXPECT_EQ(r.Picture->Pixel(0, 0), (Bgr{1, 2, 3}));
  EXPECT_EQ(r.Picture->Pixel(1, 1), (Bgr{10, 11, 12}));
  // The same rows bottom-up put the first row at the bottom.
  const BmpReadResult up = ReadBmp(File(2, 2, 32, 0, rows));
  ASSERT_TRUE(up.Ok()) << up.Error;
  EXPECT_EQ(up.Picture->Pixel(0, 1), (Bgr{1, 2, 3}));
}

TEST(BmpIo, MalformedFilesFailWithAMessage) {
  const std::vector<uint8_t> row(8, 0);
  std::vector<std::pair<const char*, std::vector<uint8_t>>> cases{
      {"empty", {}},
      {"short", {'B', 'M', 0, 0}},
      {"signature",
       [&] {
         auto f = File(2, 1, 24, 0, row);
         f[0] = 'X';
         return f;
       }()},
      {"zero width", File(0, 1, 24, 0, row)},
      {"most negative height", File(2, INT32_MIN, 24, 0, row)},
      {"huge", File(1 << 20, 1 << 20, 24, 0, row)},
      {"truncated rows", File(2, 4, 24, 0, row)},
      {"8 bit", File(2, 1, 8, 0, row)},
      {"compressed", File(2, 1, 24, 1, row)},
      {"offset beyond end",
       [&] {
         auto f = File(2, 1, 24, 0, row);
         f[10] = 0xF0;
         f[11] = 0xFF;
         return f;
       }()},
      {"offset inside header",
       [&] {
         auto f = File(2, 1, 24, 0, row);
         f[10] = 20;
         return f;
       }()},
      {"info size",
       [&] {
         auto f = File(2, 1, 24, 0, row);
         f[14] = 7;
         return f;
       }()},
      {"planes",
       [&] {
         auto f = File(2, 1, 24, 0, row);
         f[26] = 3;
         return f;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    const BmpReadResult r = ReadBmp(bytes);
    EXPECT_FALSE(r.Ok()) << name;
    EXPECT_FALSE(r.Error.empty()) << name;
    EXPECT_EQ(r.Error.find('\n'), std::string::npos) << name;
  }
}

TEST(BmpIo, FilesOnDisk) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("orbel_bmp_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "a.bmp").string();
  const Bitmap pic = NoisePicture(7, 5, 9);
  std::string error;
  ASSERT_TRUE(WriteBmpFile(path, pic, error)) << error;
  const BmpReadResult r = ReadBmpFile(path);
  ASSERT_TRUE(r.Ok()) << r.Error;
  EXPECT_EQ(*r.Picture, pic);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));

  // A write that cannot complete leaves what was there and no leftovers.
  std::filesystem::create_directories(dir / "busy" / "x");
  EXPECT_FALSE(WriteBmpFile((dir / "busy").string(), pic, error));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "busy" / "x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "busy.part"));
  EXPECT_FALSE(WriteBmpFile((dir / "no" / "such" / "dir.bmp").string(), pic, error));
  EXPECT_FALSE(WriteBmpFile(path, Bitmap(), error));
  EXPECT_EQ(*ReadBmpFile(path).Picture, pic);

  // Reading a folder or a missing file is a clean failure.
  EXPECT_FALSE(ReadBmpFile(dir.string()).Ok());
  EXPECT_FALSE(ReadBmpFile((dir / "missing.bmp").string()).Ok());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbel
