// The Linux decoders on real files made with ImageMagick and on bitmaps
// built byte by byte for the variants ImageMagick does not write; and a
// table of broken inputs that must fail cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "loading/test_host.h"
#include "platform/file_system.h"
#include "platform/posix/picture_readers.h"
#include "raster/raster_fixtures.h"

namespace orbel::platform {
namespace {

using orbel::testing::LargestDifference;
using orbel::testing::PictureFile;

// Reads a fixture from the pictures folder as raw bytes; an unreadable file records a non-fatal
// failure and yields an empty vector, so the decoder under test then fails on empty input rather
// than the test stopping here.
std::vector<uint8_t> Bytes(const std::string& name) {
  const Result<std::string> b = SystemFileSystem().ReadFile(PictureFile(name));
  EXPECT_TRUE(b) << name;
  return b ? std::vector<uint8_t>(b->begin(), b->end()) : std::vector<uint8_t>{};
}

DecodeResult DecodeFile(const std::string& name) {
  // Takes the text from the last dot on, so "rgb24.bmp" gives ".bmp"; any extension not listed,
  // BMP included, goes to the BMP decoder.
  const std::string ext = name.substr(name.rfind('.'));
  if (ext == ".jpg") return DecodeJpegBytes(Bytes(name));
  if (ext == ".gif") return DecodeGifBytes(Bytes(name));
  if (ext == ".ico") return DecodeIcoBytes(Bytes(name));
  if (ext == ".png") return DecodePngBytes(Bytes(name));
  return DecodeBmpBytes(Bytes(name));
}

TEST(Decoders, RealFilesMatchTheirReference) {
  struct Case {
    const char* file;
    const char* reference;
    int tolerance;
  };
  // Each file is compared with a decode of a reference picture, and tolerance is the largest
  // allowed channel difference. The 555 and 565 bitmaps get 8 because five- or six-bit channels
  // cannot hold every 8-bit level, and the JPEG gets 3 for lossy coding; all others must match
  // exactly.
  const Case cases[] = {
      {"rgb24.bmp", "reference.png", 0},    {"pal4.bmp", "reference.png", 0},
      {"pal8.bmp", "gradient.png", 0},      {"rle8.bmp", "reference.png", 0},
      {"mono1.bmp", "mono1.png", 0},        {"argb32.bmp", "reference.png", 0},
      {"rgb555.bmp", "reference.png", 8},   {"rgb565.bmp", "reference.png", 8},
      {"interlaced.gif", "reference.png", 0}, {"gradient.jpg", "gradient.png", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const DecodeResult got = DecodeFile(c.file);
    const DecodeResult want = DecodeFile(c.reference);
    ASSERT_TRUE(got.Ok()) << got.Error;
    ASSERT_TRUE(want.Ok()) << want.Error;
    const Bitmap& g = got.Picture->Graphic.Pixels;
    ASSERT_EQ(g.GetSize(), want.Picture->Graphic.Pixels.GetSize());
    EXPECT_EQ(got.Picture->FullSize, g.GetSize());
    EXPECT_FALSE(got.Picture->Graphic.HasTransparency());
    EXPECT_LE(LargestDifference(g, want.Picture->Graphic.Pixels), c.tolerance);
  }
}

TEST(Decoders, GifTransparencyFrameOffsetAndFirstFrame) {
  const DecodeResult t = DecodeFile("transparent.gif");
  ASSERT_TRUE(t.Ok()) << t.Error;
  EXPECT_TRUE(t.Picture->Graphic.Transparent(6, 0));   // white was made transparent
  EXPECT_FALSE(t.Picture->Graphic.Transparent(0, 0));  // red stays
  EXPECT_EQ(t.Picture->Graphic.Pixels.Pixel(0, 0), (Bgr{0, 0, 255}));

  // A 4 x 3 frame at (3, 2) of a 10 x 8 screen: the rest is transparent.
  const DecodeResult o = DecodeFile("offset_frame.gif");
  ASSERT_TRUE(o.Ok()) << o.Error;
  ASSERT_EQ(o.Picture->Graphic.Pixels.GetSize(), (Size{10, 8}));
  EXPECT_TRUE(o.Picture->Graphic.Transparent(2, 2));
  EXPECT_FALSE(o.Picture->Graphic.Transparent(3, 2));
  EXPECT_EQ(o.Picture->Graphic.Pixels.Pixel(6, 4), (Bgr{0, 255, 0}));
  EXPECT_TRUE(o.Picture->Graphic.Transparent(7, 4));

  const DecodeResult a = DecodeFile("animated.gif");
  ASSERT_TRUE(a.Ok()) << a.Error;
  EXPECT_EQ(a.Picture->Graphic.Pixels.Pixel(2, 2), (Bgr{255, 0, 0}));  // the blue first frame
}

TEST(Decoders, IconsShowTheLargestEntryWithItsTransparency) {
  const DecodeResult two = DecodeFile("two_sizes.ico");
  ASSERT_TRUE(two.Ok()) << two.Error;
  const TGraphic& g = two.Picture->Graphic;
  ASSERT_EQ(g.Pixels.GetSize(), (Size{32, 32}));
  EXPECT_TRUE(g.Transparent(0, 0));
  EXPECT_FALSE(g.Transparent(16, 16));
  EXPECT_EQ(g.Pixels.Pixel(16, 16), (Bgr{0, 0, 255}));

  const DecodeResult png = DecodeFile("png_entry.ico");
  ASSERT_TRUE(png.Ok()) << png.Error;
  ASSERT_EQ(png.Picture->Graphic.Pixels.GetSize(), (Size{256, 256}));
  EXPECT_TRUE(png.Picture->Graphic.Transparent(0, 0));
  EXPECT_EQ(png.Picture->Graphic.Pixels.Pixel(128, 128), (Bgr{255, 0, 0}));
}

TEST(Decoders, ExifOrientationTurnsTheStoredPixels) {
  const DecodeResult r = DecodeFile("rotated6.jpg");
  ASSERT_TRUE(r.Ok()) << r.Error;
  EXPECT_EQ(r.Picture->FullSize, (Size{20, 40}));
  EXPECT_EQ(r.Picture->Graphic.Pixels.GetSize(), (Size{20, 40}));
}

TEST(Decoders, JpegDecodesAtAReducedScaleOnlyWhenAllowed) {
  // The second argument maps the full size to the size wanted. Asking for exactly half of 400 x
  // 300 lets the decoder scale down to 200 x 150, while FullSize still reports the stored size.
  const auto half = [](Size full) { return Size{full.Width / 2, full.Height / 2}; };
  const DecodeResult r = DecodeJpegBytes(Bytes("photo400.jpg"), half);
  ASSERT_TRUE(r.Ok()) << r.Error;
  EXPECT_EQ(r.Picture->FullSize, (Size{400, 300}));
  EXPECT_EQ(r.Picture->Graphic.Pixels.GetSize(), (Size{200, 150}));
  // Just above a half: the next scale with vector code is the full size.
  const auto more = [](Size full) { return Size{full.Width / 2 + 1, full.Height / 2}; };
  // A width of 201 is more than the half scale gives, so the decoder falls back to the full 400 x
  // 300.
  const DecodeResult m = DecodeJpegBytes(Bytes("photo400.jpg"), more);
  ASSERT_TRUE(m.Ok()) << m.Error;
  EXPECT_EQ(m.Picture->Graphic.Pixels.GetSize(), (Size{400, 300}));
}

// ---- bitmaps built byte by byte ------------------------------------------

void Put(std::vector<uint8_t>& v, uint32_t x, int bytes) {
  // Appends the low `bytes` bytes of x, lowest first, the little-endian layout of BMP and ICO
  // fields; Put(v, 0x1234, 2) appends 0x34, 0x12.
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A DIB: info header (12 or 40 bytes), then extra (masks, colour table),
// then pixels.
std::vector<uint8_t> Dib(uint32_t headerSize, int32_t w, int32_t h, uint16_t bits,
                         uint32_t compression, const std::vector<uint8_t>& extra,
                         const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> d;
  Put(d, headerSize, 4);
  // The 12-byte core header stores width and height in 16 bits; the 40-byte header uses 32 bits
  // and adds compression and five more fields.
  if (headerSize == 12) {
    Put(d, static_cast<uint32_t>(w), 2), Put(d, static_cast<uint32_t>(h), 2);
    Put(d, 1, 2), Put(d, bits, 2);
  } else {
    Put(d, static_cast<uint32_t>(w), 4), Put(d, static_cast<uint32_t>(h), 4);
    Put(d, 1, 2), Put(d, bits, 2), Put(d, compression, 4);
    // The five zero fields are image size, two resolutions, colours used and important colours;
    // colours used of zero means a full table of 2^bits entries, which is why the 4-bit cases pad
    // their palettes to 16 entries.
    for (int i = 0; i < 5; ++i) Put(d, 0, 4);
  }
  d.insert(d.end(), extra.begin(), extra.end());
  d.insert(d.end(), pixels.begin(), pixels.end());
  return d;
}

// Prefixes the 14-byte file header: "BM", total size, a reserved zero and the pixel offset from
// the file start, 14 plus pixelsInDib; for the RLE4 case 14 + 40 + 64 = 118.
std::vector<uint8_t> BmpFile(const std::vector<uint8_t>& dib, uint32_t pixelsInDib) {
  std::vector<uint8_t> f = {'B', 'M'};
  Put(f, static_cast<uint32_t>(14 + dib.size()), 4);
  Put(f, 0, 4);
  Put(f, 14 + pixelsInDib, 4);
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

std::vector<uint8_t> Palette(std::initializer_list<Bgr> colours, bool core = false) {
  std::vector<uint8_t> p;
  for (Bgr c : colours) {
    p.insert(p.end(), {c.B, c.G, c.R});
    if (!core) p.push_back(0);
  }
  return p;
}

// Fields run blue, green, red, so kRed is {0, 0, 255}.
constexpr Bgr kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0}, kBlack{0, 0, 0};

TEST(Decoders, BitmapVariantsBuiltByHand) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    Size size;
    std::vector<Bgr> pixels;  // row by row, top row first
  };
  // RLE4, bottom-up: a run, an end of line, a run of index 0 after a move
  // right, and a literal run; pixels the move skips stay black.
  const std::vector<uint8_t> rle4 = {4, 0x12, 0, 0,  0, 2, 2, 0, 2, 0x00, 0, 0,
                                     0, 4, 0x12, 0x01, 0, 1};
  // Only three colours are used, but the table is padded to 16 four-byte entries to fill the 64
  // bytes the pixel offset skips.
  const auto rle4Extra = Palette({kRed, kGreen, kBlue});
  std::vector<uint8_t> rle4Padded = rle4Extra;
  rle4Padded.resize(16 * 4, 0);
  // In the top-down case a height of -2 stores the top row first, each 6-byte row padded to 8. The
  // core case passes 12 + 6 for two three-byte entries, and its row {1, 0, 0, 0} maps index 1 to
  // green and 0 to blue. In the bit-fields case the masks read 0xFF000000, 0x00FF0000 and
  // 0x0000FF00 for red, green and blue, so the pixel 0x33221100 gives red 0x33, green 0x22, blue
  // 0x11.
  Case cases[] = {
      {"rle4",
       BmpFile(Dib(40, 4, 3, 4, 2, rle4Padded, rle4), 40 + 64),
       {4, 3},
       {kGreen, kBlue, kRed, kGreen, kBlack, kBlack, kRed, kRed, kGreen, kBlue, kGreen, kBlue}},
      {"top-down 24-bit",
       BmpFile(Dib(40, 2, -2, 24, 0, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}),
               40),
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodeResult r = DecodeBmpBytes(c.file);
    ASSERT_TRUE(r.Ok()) << r.Error;
    const Bitmap& b = r.Picture->Graphic.Pixels;
    ASSERT_EQ(b.GetSize(), c.size);
    // The expected list runs from the top row, so for bottom-up files this also checks that the
    // decoder flips the rows.
    for (int32_t y = 0; y < c.size.Height; ++y)
      for (int32_t x = 0; x < c.size.Width; ++x)
        EXPECT_EQ(b.Pixel(x, y), c.pixels[static_cast<size_t>(y * c.size.Width + x)])
            << "at " << x << "," << y;
  }
}

// An icon file of one 4-bit 2 x 2 entry whose AND mask hides the top-right
// pixel.
std::vector<uint8_t> MaskedIcon() {
  std::vector<uint8_t> palette = Palette({kRed, kGreen});
  palette.resize(16 * 4, 0);
  // Colour rows bottom-up (4 bytes each), then AND rows bottom-up.
  const std::vector<uint8_t> rows = {0x11, 0, 0, 0, 0x00, 0, 0, 0,
                                     0x00, 0, 0, 0, 0x40, 0, 0, 0};
  // The DIB height is 4, twice the icon's 2 rows, because an icon DIB counts colour rows and
  // AND-mask rows together, each padded to 4 bytes. The bottom colour row 0x11 gives two green
  // pixels and the top row 0x00 two red ones; in the top AND row, 0x40 sets the second pixel's bit
  // counting from the high bit, hiding (1, 0).
  const std::vector<uint8_t> dib = Dib(40, 2, 4, 4, 0, palette, rows);
  std::vector<uint8_t> f;
  Put(f, 0, 2), Put(f, 1, 2), Put(f, 1, 2);
  // Directory of reserved 0, type 1, one entry; the entry gives width 2, height 2, 16 colours, a
  // reserved zero, planes, bit count, the DIB's size and its offset 22, the 6-byte directory plus
  // this 16-byte entry.
  f.insert(f.end(), {2, 2, 16, 0});
  Put(f, 1, 2), Put(f, 4, 2), Put(f, static_cast<uint32_t>(dib.size()), 4), Put(f, 22, 4);
  f.insert(f.end(), dib.begin(), dib.end());
  return f;
}

TEST(Decoders, IconAndMaskBecomesTransparency) {
  const DecodeResult r = DecodeIcoBytes(MaskedIcon());
  ASSERT_TRUE(r.Ok()) << r.Error;
  const TGraphic& g = r.Picture->Graphic;
  ASSERT_EQ(g.Pixels.GetSize(), (Size{2, 2}));
  EXPECT_EQ(g.Pixels.Pixel(0, 0), kRed);
  EXPECT_FALSE(g.Transparent(0, 0));
  EXPECT_TRUE(g.Transparent(1, 0));
  EXPECT_EQ(g.Pixels.Pixel(1, 1), kGreen);
  EXPECT_FALSE(g.Transparent(1, 1));
}

// ---- inputs that must fail cleanly ------------------------------------------

std::vector<uint8_t> Cut(std::vector<uint8_t> v, size_t keep) {
  v.resize(std::min(keep, v.size()));
  return v;
}

TEST(Decoders, BrokenInputsFailCleanly) {
  using Decoder = std::function<DecodeResult(const std::vector<uint8_t>&)>;
  const Decoder bmp = [](const auto& v) { return DecodeBmpBytes(v); };
  const Decoder ico = [](const auto& v) { return DecodeIcoBytes(v); };
  const Decoder gif = [](const auto& v) { return DecodeGifBytes(v); };
  const Decoder jpeg = [](const auto& v) { return DecodeJpegBytes(v); };
  // In the BMP layout the pixel offset sits at bytes 10 to 13, width at 18 to 21 and height at 22
  // to 25.
  const std::vector<uint8_t> rgb24 = Bytes("rgb24.bmp");
  std::vector<uint8_t> huge = rgb24;  // 30000 x 30000 x 3 bytes is far over 256 MiB
  // 0x30, 0x75 read little-endian as 0x7530 = 30000 in the low two bytes of both fields.
  huge[18] = 0x30, huge[19] = 0x75, huge[22] = 0x30, huge[23] = 0x75;
  std::vector<uint8_t> zeroWide = rgb24;
  zeroWide[18] = zeroWide[19] = 0;
  std::vector<uint8_t> farOffset = rgb24;
  // Byte 13 is the top byte of the pixel offset, so the offset becomes at least 0x7F000000.
  farOffset[13] = 0x7F;
  std::vector<uint8_t> icoFarEntry = MaskedIcon();
  // The entry's DIB offset occupies bytes 18 to 21 of MaskedIcon, so this makes it 0x10000016.
  icoFarEntry[21] = 0x10;
  std::vector<uint8_t> hugeGif = Bytes("interlaced.gif");  // a 65535 x 65535 screen
  // Bytes 6 to 9 of a GIF hold the screen width and height as two little-endian 16-bit fields.
  hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = 0xFF;
  const struct {
    const char* name;
    Decoder decode;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty bitmap", bmp, {}},
      {"bitmap header only", bmp, Cut(rgb24, 40)},
      {"bitmap rows cut", bmp, Cut(rgb24, rgb24.size() - 10)},
      {"bitmap of absurd size", bmp, huge},
      {"bitmap zero wide", bmp, zeroWide},
      {"bitmap pixel offset past the end", bmp, farOffset},
      {"RLE8 without its end", bmp, Cut(Bytes("rle8.bmp"), 1078 + 20)},
      {"icon entry past the end", ico, icoFarEntry},
      {"icon with no entries", ico, {0, 0, 1, 0, 0, 0}},
      {"icon mask cut", ico, Cut(MaskedIcon(), MaskedIcon().size() - 2)},
      {"icon PNG entry cut", ico, Cut(Bytes("png_entry.ico"), 2000)},
      {"GIF cut in the image", gif, Cut(Bytes("interlaced.gif"), 90)},
      {"GIF header only", gif, Cut(Bytes("interlaced.gif"), 13)},
      {"GIF of absurd size", gif, hugeGif},
      {"JPEG cut in half", jpeg, Cut(Bytes("gradient.jpg"), 300)},
      {"JPEG header only", jpeg, Cut(Bytes("gradient.jpg"), 2)},
      {"not a JPEG", jpeg, rgb24},
  };
  // Each case must be refused and must carry a non-empty message.
  for (const auto& c : cases) {
    const DecodeResult r = c.decode(c.bytes);
    EXPECT_FALSE(r.Ok()) << c.name;
    EXPECT_FALSE(r.Error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace orbel::platform
