// Every bitmap variant of the generator (tests/bmp_variants/) decoded as
// the show decodes it, through platform::DecodePicture: each readable file
// gives the picture the generator drew, pixel for pixel and mask for mask,
// and each malformed one fails with one line. tests/wine/bmp_variants_test.sh
// checks that both Windows builds give the same answers.
#include "bmp_variants/bmp_variants.h"

#include <gtest/gtest.h>

#include <set>

#include "codecs/codec_fixtures.h"
#include "codecs/picture_kind.h"
#include "platform/picture_decoders.h"

namespace orbel {
namespace {

using testing::BmpVariant;

Result<DecodedPicture> DecodeVariant(const BmpVariant& v) {
  const std::optional<PictureKind> kind = PictureKindOfFileName(v.Name);
  if (!kind) return Error{"no picture kind"};
  return platform::DecodePicture(*kind, v.Bytes);
}

TEST(BmpVariants, EveryReadableLayoutGivesThePictureItHolds) {
  std::set<std::string> names;
  for (const BmpVariant& v : testing::ReadableBmpVariants()) {
    SCOPED_TRACE(v.Name);
    EXPECT_TRUE(names.insert(v.Name).second) << "two variants of one name";
    const Result<DecodedPicture> r = DecodeVariant(v);
    ASSERT_TRUE(r) << r.Message();
    const Bitmap& want = v.Expected.Pixels;
    ASSERT_EQ(r->Graphic.Pixels.GetSize(), want.GetSize());
    EXPECT_EQ(r->FullSize, want.GetSize());
    for (int32_t y = 0; y < want.Height(); ++y)
      for (int32_t x = 0; x < want.Width(); ++x)
        ASSERT_EQ(r->Graphic.Pixels.Pixel(x, y), want.Pixel(x, y)) << "at " << x << "," << y;
    EXPECT_EQ(r->Graphic.Mask, v.Expected.Mask);
  }
}

TEST(BmpVariants, MalformedFilesFailWithOneLine) {
  for (const BmpVariant& v : testing::MalformedBmpVariants()) {
    const bool icon = v.Name.ends_with(".ico");
    EXPECT_TRUE(testing::FailsWithOneLine(DecodeVariant(v), icon ? "icon: " : "bitmap: "))
        << v.Name;
  }
}

}  // namespace
}  // namespace orbel
