// The picture kind a file name gives: the loader decides it once, from the
// last part of the name only, letter case ignored.
#include "codecs/picture_kind.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orbel {
namespace {

TEST(PictureKindOfFileName, TheLastPartsExtensionInAnyCase) {
  struct Case {
    std::string name;
    std::optional<PictureKind> kind;
    // With today's formats: the same kind, unless given here.
    std::optional<PictureKind> more = std::nullopt;
  };
  constexpr auto kNone = std::nullopt;
  const Case cases[] = {
      {"photo.jpg", PictureKind::Jpeg},
      {"C:\\Pictures\\Photo.JPEG", PictureKind::Jpeg},
      {"/home/ann/a.b.Gif", PictureKind::Gif},
      {"x.bmp", PictureKind::Bmp},
      {"x.ico", PictureKind::Icon},
      {"x.WMF", PictureKind::Wmf},
      {"x.emf", PictureKind::Emf},
      {"photo.jpg.txt", std::nullopt},
      {"photo.png", kNone, PictureKind::Png},
      {"C:\\Scans\\Page.TIF", kNone, PictureKind::Tiff},
      {"page.tiff", kNone, PictureKind::Tiff},
      {"/home/ann/sky.WebP", kNone, PictureKind::WebP},
      {"photo.heic", kNone},
      {"photo.avif", kNone},
      {"photo.jp", std::nullopt},
      {"jpg", std::nullopt},
      {"photo.", std::nullopt},
      // A dot in a folder name is no extension of the file.
      {"C:\\Pictures.jpg\\photo", std::nullopt},
      {"/pictures.gif/photo", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PictureKindOfFileName(c.name), c.kind);
    EXPECT_EQ(PictureKindOfFileName(c.name, PictureFormats::More), c.kind ? c.kind : c.more);
  }
}

TEST(PictureFolderMasks, TodaysFormatsComeAfterTheClassicMasks) {
  const auto list = [](PictureFormats f) {
    const auto masks = PictureFolderMasks(f);
    return std::vector<std::string>(masks.begin(), masks.end());
  };
  EXPECT_EQ(list(PictureFormats::Classic), (std::vector<std::string>{"*.jpg", "*.gif", "*.bmp"}));
  EXPECT_EQ(list(PictureFormats::More),
            (std::vector<std::string>{"*.jpg", "*.gif", "*.bmp", "*.jpeg", "*.png", "*.tif",
                                      "*.tiff", "*.webp"}));
}

}  // namespace
}  // namespace orbel
