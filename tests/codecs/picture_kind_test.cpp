// The picture kind a file name gives: the loader decides it once, from the
// last part of the name only, letter case ignored.
#include "codecs/picture_kind.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orbel {
namespace {

TEST(PictureKindOfFileName, TheLastPartsExtensionInAnyCase) {
  struct Case {
    std::string name;
    std::optional<PictureKind> kind;
  };
  const Case cases[] = {
      {"photo.jpg", PictureKind::Jpeg},
      {"C:\\Pictures\\Photo.JPEG", PictureKind::Jpeg},
      {"/home/ann/a.b.Gif", PictureKind::Gif},
      {"x.bmp", PictureKind::Bmp},
      {"x.ico", PictureKind::Icon},
      {"x.WMF", PictureKind::Wmf},
      {"x.emf", PictureKind::Emf},
      {"photo.jpg.txt", std::nullopt},
      {"photo.png", std::nullopt},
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
  }
}

}  // namespace
}  // namespace orbel
