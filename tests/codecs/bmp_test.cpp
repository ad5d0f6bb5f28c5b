// Our one bitmap reader and the writer: every layout built byte by byte,
// icons' bitmaps with their masks, round trips through the writer, files on
// disk, and a table of malformed files that must fail with one line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "codecs/bmp_decoder.h"
#include "codecs/bmp_io.h"
#include "codecs/codec_fixtures.h"
#include "raster/raster_fixtures.h"

namespace orbel {
namespace {

using namespace orbel::testing;

Result<DecodedPicture> Decode(const std::vector<uint8_t>& file) { return DecodeBmpBytes(file); }

// The pixels of a picture, row by row, top row first.
std::vector<Bgr> PixelsOf(const Bitmap& b) {
  std::vector<Bgr> v;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x) v.push_back(b.Pixel(x, y));
  return v;
}

// A file with a 40-byte info header and the rows as given (already padded).
std::vector<uint8_t> File(int32_t w, int32_t h, uint16_t bits, uint32_t compression,
                          const std::vector<uint8_t>& rows) {
  return BmpFile(Dib(40, w, h, bits, compression, {}, rows), 40);
}

TEST(BmpDecoder, EveryLayoutBuiltByHand) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    Size size;
    std::vector<Bgr> pixels;  // row by row, top row first
  };
  // RLE4, bottom-up: a run, an end of line, a run of index 0 after a move
  // right, and a literal run; pixels the move skips stay black.
  const std::vector<uint8_t> rle4 = {4,    0x12, 0, 0, 0, 2,    2,    0, 2,
                                     0x00, 0,    0, 0, 4, 0x12, 0x01, 0, 1};
  std::vector<uint8_t> rle4Palette = Palette({kRed, kGreen, kBlue});
  rle4Palette.resize(16 * 4, 0);
  const std::vector<uint8_t> rows32{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  const Case cases[] = {
      {"rle4",
       BmpFile(Dib(40, 4, 3, 4, 2, rle4Palette, rle4), 40 + 64),
       {4, 3},
       {kGreen, kBlue, kRed, kGreen, kBlack, kBlack, kRed, kRed, kGreen, kBlue, kGreen, kBlue}},
      {"top-down 24-bit",
       File(2, -2, 24, 0, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}),
       {2, 2},
       {kRed, kGreen, kBlue, kBlack}},
      {"core header, 8 bits, three-byte colour table",
       BmpFile(Dib(12, 2, 1, 8, 0, Palette({kBlue, kGreen}, true), {1, 0, 0, 0}), 12 + 6),
       {2, 1},
       {kGreen, kBlue}},
      {"32-bit bit fields in byte order A B G R",
       BmpFile(Dib(40, 1, 1, 32, 3, {0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0},
                   {0x00, 0x11, 0x22, 0x33}),
               40 + 12),
       {1, 1},
       {Bgr{0x11, 0x22, 0x33}}},
      // 32 bits without masks: blue, green, red and a byte that is not alpha.
      {"top-down 32-bit",
       File(2, -2, 32, 0, rows32),
       {2, 2},
       {Bgr{1, 2, 3}, Bgr{4, 5, 6}, Bgr{7, 8, 9}, Bgr{10, 11, 12}}},
      {"bottom-up 32-bit",
       File(2, 2, 32, 0, rows32),
       {2, 2},
       {Bgr{7, 8, 9}, Bgr{10, 11, 12}, Bgr{1, 2, 3}, Bgr{4, 5, 6}}},
      // A colour table shorter than the depth allows: the rest is black.
      {"8 bits without a colour table", File(2, 1, 8, 0, {0, 1, 0, 0}), {2, 1}, {kBlack, kBlack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<DecodedPicture> r = Decode(c.file);
    ASSERT_TRUE(r) << r.Message();
    EXPECT_EQ(r->Graphic.Pixels.GetSize(), c.size);
    EXPECT_EQ(r->FullSize, c.size);
    EXPECT_FALSE(r->Graphic.HasTransparency());
    EXPECT_EQ(PixelsOf(r->Graphic.Pixels), c.pixels);
  }
}

TEST(BmpDecoder, IconBitmapsTakeTheirMaskOrTheirAlpha) {
  // The AND mask: the top-right pixel is transparent.
  const Result<DecodedPicture> masked = DecodeDib(MaskedIconDib(), true);
  ASSERT_TRUE(masked) << masked.Message();
  const TGraphic& g = masked->Graphic;
  ASSERT_EQ(g.Pixels.GetSize(), (Size{2, 2}));
  EXPECT_EQ(PixelsOf(g.Pixels), (std::vector<Bgr>{kRed, kRed, kGreen, kGreen}));
  EXPECT_EQ(g.Mask, (std::vector<uint8_t>{255, 0, 255, 255}));

  // 32 bits with alpha: the alpha, not the AND mask.
  const std::vector<uint8_t> argb = {1,    2, 3, 0x80, 4, 5, 6, 0xFF,  // colour row
                                     0x80, 0, 0, 0};                   // AND row
  const Result<DecodedPicture> alpha = DecodeDib(Dib(40, 2, 2, 32, 0, {}, argb), true);
  ASSERT_TRUE(alpha) << alpha.Message();
  EXPECT_EQ(alpha->Graphic.Mask, (std::vector<uint8_t>{0x80, 0xFF}));
  EXPECT_EQ(alpha->Graphic.Pixels.Pixel(1, 0), (Bgr{4, 5, 6}));

  // An AND mask that hides nothing leaves an opaque picture.
  const std::vector<uint8_t> opaque = {0, 0, 255, 0, 0, 0, 0, 0};  // one 24-bit pixel, mask 0
  const Result<DecodedPicture> plain = DecodeDib(Dib(40, 1, 2, 24, 0, {}, opaque), true);
  ASSERT_TRUE(plain) << plain.Message();
  EXPECT_FALSE(plain->Graphic.HasTransparency());
  EXPECT_EQ(plain->Graphic.Pixels.Pixel(0, 0), kRed);
}

TEST(BmpDecoder, RoundTripsThroughTheWriterForEveryRowPadding) {
  for (int32_t w : {1, 2, 3, 4, 5, 31}) {
    const Bitmap pic = NoisePicture(w, 3, static_cast<uint32_t>(w));
    const Result<DecodedPicture> r = Decode(EncodeBmp24(pic));
    ASSERT_TRUE(r) << r.Message();
    EXPECT_EQ(r->Graphic.Pixels, pic) << "width " << w;
  }
}

TEST(BmpDecoder, MalformedFilesFailWithOneLine) {
  const std::vector<uint8_t> row(8, 0);
  const std::vector<uint8_t> ok = File(2, 1, 24, 0, row);
  const std::vector<uint8_t> rgb24 = PictureBytes("rgb24.bmp");
  // 30000 x 30000 x 3 bytes is far over the bitmap limit.
  const std::vector<uint8_t> huge = With(With(rgb24, 18, 30000, 4), 22, 30000, 4);
  const std::vector<uint8_t> rle8 = PictureBytes("rle8.bmp");
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"empty", {}},
      {"short", {'B', 'M', 0, 0}},
      {"header only", Cut(rgb24, 40)},
      {"signature", With(ok, 0, 'X')},
      {"zero width", File(0, 1, 24, 0, row)},
      {"most negative height", File(2, INT32_MIN, 24, 0, row)},
      {"over the size limit", File(1 << 20, 1 << 20, 24, 0, row)},
      {"absurd size, real file", huge},
      {"rows cut", File(2, 4, 24, 0, row)},
      {"rows cut, real file", Cut(rgb24, rgb24.size() - 10)},
      {"RLE8 without its end", Cut(rle8, 1078 + 20)},
      {"unsupported depth", File(2, 1, 3, 0, row)},
      {"compression for another depth", File(2, 1, 24, 1, row)},
      {"top-down RLE", File(2, -1, 8, 1, row)},
      {"pixel offset past the end", With(ok, 13, 0x7F)},
      {"pixel offset inside the header", With(ok, 10, 20)},
      {"info header size", With(ok, 14, 7)},
      {"info header past the end", With(ok, 15, 1)},
      {"bit-field masks missing", BmpFile(Dib(40, 1, 1, 16, 3, {}, {}), 40)},
  };
  for (const auto& [name, bytes] : cases)
    EXPECT_TRUE(FailsWithOneLine(Decode(bytes), "bitmap: ")) << name;
  const std::vector<uint8_t> maskCut = Cut(MaskedIconDib(), MaskedIconDib().size() - 2);
  EXPECT_TRUE(FailsWithOneLine(DecodeDib({}, true), "bitmap: "));
  EXPECT_TRUE(FailsWithOneLine(DecodeDib(maskCut, true), "bitmap: "));
}

TEST(BmpWriter, FilesOnDisk) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("orbel_bmp_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "a.bmp").string();
  const auto readBack = [&] {
    const Result<std::string> b = platform::SystemFileSystem().ReadFile(path);
    EXPECT_TRUE(b) << path;
    const Result<DecodedPicture> r =
        b ? Decode(std::vector<uint8_t>(b->begin(), b->end())) : Result<DecodedPicture>(Error{});
    EXPECT_TRUE(r) << r.Message();
    return r ? r->Graphic.Pixels : Bitmap();
  };
  const Bitmap pic = NoisePicture(7, 5, 9);
  std::string error;
  ASSERT_TRUE(WriteBmpFile(path, pic, error)) << error;
  EXPECT_EQ(readBack(), pic);
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));

  // A write that cannot complete leaves what was there and no leftovers.
  std::filesystem::create_directories(dir / "busy" / "x");
  EXPECT_FALSE(WriteBmpFile((dir / "busy").string(), pic, error));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "busy" / "x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "busy.part"));
  EXPECT_FALSE(WriteBmpFile((dir / "no" / "such" / "dir.bmp").string(), pic, error));
  EXPECT_FALSE(WriteBmpFile(path, Bitmap(), error));
  EXPECT_EQ(readBack(), pic);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orbel
