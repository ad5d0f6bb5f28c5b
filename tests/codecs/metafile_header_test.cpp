// The metafile headers: the sizes the fixtures are shown at (the same
// 48 x 24 picture as a placeable, a plain and an enhanced metafile), and
// a table of malformed headers that must fail cleanly with one line.
#include "codecs/metafile_header.h"

#include <gtest/gtest.h>

#include <vector>

#include "codecs/codec_fixtures.h"

namespace orbel {
namespace {

using orbel::testing::Cut;
using orbel::testing::FailsWithOneLine;
using orbel::testing::PictureBytes;
using orbel::testing::With;

// Offsets in the fixtures (tests/data/pictures/make_metafiles.py): the
// placeable header's bounds and units per inch; the plain metafile's
// SETWINDOWEXT record (after the 18-byte header and a 10-byte
// SETWINDOWORG) and its y, x; the enhanced metafile's frame.
constexpr size_t kRight = 10, kBottom = 12, kInch = 14;
constexpr size_t kExtRecord = 28, kExtY = kExtRecord + 6, kExtX = kExtRecord + 8;
constexpr size_t kFrameLeft = 24, kFrameRight = 32, kFrameBottom = 36;

TEST(MetafileHeader, FixturesAreShownAt48By24) {
  const Result<WmfPlacement> placeable = ReadWmfHeader(PictureBytes("placeable.wmf"));
  ASSERT_TRUE(placeable) << placeable.Message();
  EXPECT_EQ(placeable->Pixels, (Size{48, 24}));
  EXPECT_EQ(placeable->RecordsAt, 22u);
  EXPECT_EQ(placeable->WindowOrg, (Point{0, 0}));
  EXPECT_EQ(placeable->WindowExt, (Size{720, 360}));  // twips

  const Result<WmfPlacement> plain = ReadWmfHeader(PictureBytes("plain.wmf"));
  ASSERT_TRUE(plain) << plain.Message();
  EXPECT_EQ(plain->Pixels, (Size{48, 24}));
  EXPECT_EQ(plain->RecordsAt, 0u);
  EXPECT_EQ(plain->WindowExt, (Size{48, 24}));

  const Result<Size> emf = ReadEmfHeader(PictureBytes("picture.emf"));
  ASSERT_TRUE(emf) << emf.Message();
  EXPECT_EQ(*emf, (Size{48, 24}));
}

TEST(MetafileHeader, SizesFollowThePictureHolder) {
  const std::vector<uint8_t> placeable = PictureBytes("placeable.wmf");
  // 1440 twips an inch, 720 x 360 of them: half an inch by a quarter at 96
  // dots per inch. At 720 units an inch the same bounds are twice as large.
  const Result<WmfPlacement> coarse = ReadWmfHeader(With(placeable, kInch, 720, 2));
  ASSERT_TRUE(coarse) << coarse.Message();
  EXPECT_EQ(coarse->Pixels, (Size{96, 48}));
  // A plain metafile whose extent runs the other way is as large.
  const std::vector<uint8_t> plain = PictureBytes("plain.wmf");
  const Result<WmfPlacement> flipped = ReadWmfHeader(With(
      With(plain, kExtY, static_cast<uint16_t>(-24), 2), kExtX, static_cast<uint16_t>(-48), 2));
  ASSERT_TRUE(flipped) << flipped.Message();
  EXPECT_EQ(flipped->Pixels, (Size{48, 24}));
  EXPECT_EQ(flipped->WindowExt, (Size{-48, -24}));
  // A frame of 2540 hundredths of a millimetre is an inch: 96 pixels.
  const Result<Size> inch = ReadEmfHeader(
      With(With(PictureBytes("picture.emf"), kFrameRight, 2540, 4), kFrameBottom, 2540, 4));
  ASSERT_TRUE(inch) << inch.Message();
  EXPECT_EQ(*inch, (Size{96, 96}));
}

TEST(MetafileHeader, MalformedHeadersFailWithOneLine) {
  const std::vector<uint8_t> placeable = PictureBytes("placeable.wmf");
  const std::vector<uint8_t> plain = PictureBytes("plain.wmf");
  const std::vector<uint8_t> emf = PictureBytes("picture.emf");
  const std::pair<const char*, std::vector<uint8_t>> wmfCases[] = {
      {"empty", {}},
      {"placeable key only", Cut(placeable, 21)},
      {"no units per inch", With(placeable, kInch, 0, 2)},
      {"right of the bounds left of their left", With(placeable, kRight, 0xFFF0, 2)},
      {"bottom on the top", With(placeable, kBottom, 0, 2)},
      {"smaller than a pixel", With(With(placeable, kRight, 1, 2), kBottom, 1, 2)},
      {"over the bitmap limit",
       With(With(With(placeable, kInch, 1, 2), kRight, 0x7FFF, 2), kBottom, 0x7FFF, 2)},
      {"plain, header size not 9 words", With(plain, 2, 10, 2)},
      {"plain, cut before its extent", Cut(plain, kExtRecord + 4)},
      {"plain, record of two words", With(plain, 18, 2, 4)},
      {"plain, record past the end", With(plain, 18, 0x10000, 4)},
      {"plain, zero extent", With(plain, kExtX, 0, 2)},
      {"plain, over the bitmap limit", With(With(plain, kExtX, 0x7FFF, 2), kExtY, 0x7FFF, 2)},
      {"an enhanced metafile", emf},
  };
  for (const auto& [name, bytes] : wmfCases)
    EXPECT_TRUE(FailsWithOneLine(ReadWmfHeader(bytes), "metafile: ")) << name;
  const std::pair<const char*, std::vector<uint8_t>> emfCases[] = {
      {"empty", {}},
      {"header cut", Cut(emf, 87)},
      {"not a header record", With(emf, 0, 2, 4)},
      {"no signature", With(emf, 40, 0x464D4521, 4)},
      {"frame of no width", With(emf, kFrameRight, 0, 4)},
      {"frame inside out", With(emf, kFrameLeft, 5000, 4)},
      {"frame too wide to scale", With(emf, kFrameRight, 0x7FFFFFFF, 4)},
      {"frame from the far left", With(emf, kFrameLeft, 0x80000000, 4)},
      {"smaller than a pixel", With(With(emf, kFrameRight, 10, 4), kFrameBottom, 10, 4)},
      {"over the bitmap limit",
       With(With(emf, kFrameRight, 20000000, 4), kFrameBottom, 20000000, 4)},
      {"a Windows metafile", plain},
  };
  for (const auto& [name, bytes] : emfCases)
    EXPECT_TRUE(FailsWithOneLine(ReadEmfHeader(bytes), "metafile: ")) << name;
}

// Every prefix of the fixtures is read within its bytes (the sanitizer
// builds watch) and either fails or gives the full size.
TEST(MetafileHeader, CutFilesStayInsideTheirBytes) {
  for (const char* name : {"placeable.wmf", "plain.wmf"}) {
    const std::vector<uint8_t> bytes = PictureBytes(name);
    for (size_t keep = 0; keep <= bytes.size(); ++keep) {
      const Result<WmfPlacement> r = ReadWmfHeader(Cut(bytes, keep));
      if (r) {
        EXPECT_EQ(r->Pixels, (Size{48, 24})) << name << " cut to " << keep;
      }
    }
  }
  const std::vector<uint8_t> emf = PictureBytes("picture.emf");
  for (size_t keep = 0; keep <= emf.size(); ++keep)
    EXPECT_EQ(static_cast<bool>(ReadEmfHeader(Cut(emf, keep))), keep >= 88) << keep;
}

}  // namespace
}  // namespace orbel
