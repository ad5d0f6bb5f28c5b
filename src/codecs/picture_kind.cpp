#include "codecs/picture_kind.h"

namespace orbel {

std::string UpperExtension(const std::string& fileName) {
  const size_t sep = fileName.find_last_of("\\/");
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  std::string e = fileName.substr(dot);
  for (char& c : e)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return e;
}

std::optional<PictureKind> PictureKindOfExtension(const std::string& upperExt) {
  if (upperExt == ".JPG" || upperExt == ".JPEG") return PictureKind::Jpeg;
  if (upperExt == ".GIF") return PictureKind::Gif;
  if (upperExt == ".BMP") return PictureKind::Bmp;
  if (upperExt == ".ICO") return PictureKind::Icon;
  if (upperExt == ".WMF") return PictureKind::Wmf;
  if (upperExt == ".EMF") return PictureKind::Emf;
  return std::nullopt;
}

std::optional<PictureKind> PictureKindOfFileName(const std::string& fileName) {
  return PictureKindOfExtension(UpperExtension(fileName));
}

}  // namespace orbel
