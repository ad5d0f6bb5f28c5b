/*
 * Maps file names to picture kinds and supplies the folder masks. The classic set is always
 * accepted, and the newer formats only under PictureFormats::More. PictureKindOfFileName chains
 * UpperExtension and PictureKindOfExtension, while PictureFolderMasks returns a prefix of one
 * shared table.
 */
#include "codecs/picture_kind.h"

namespace orbel {

namespace {

// The classic masks first, so a classic saver's folder lists as it always
// did and today's formats come after them.
constexpr std::string_view kFolderMasks[] = {"*.jpg", "*.gif", "*.bmp",  "*.jpeg",
                                             "*.png", "*.tif", "*.tiff", "*.webp"};
// This must equal the number of classic entries at the front of kFolderMasks, since Classic gets
// just those.
constexpr size_t kClassicMasks = 3;

}  // namespace

std::string UpperExtension(const std::string& fileName) {
  const size_t sep = fileName.find_last_of("\\/");
  const size_t dot = fileName.rfind('.');
  // A dot before the last slash or backslash belongs to a folder, so dir.v1/readme has no
  // extension.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return {};
  std::string e = fileName.substr(dot);
  for (char& c : e)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return e;
}

std::optional<PictureKind> PictureKindOfExtension(const std::string& upperExt,
                                                  PictureFormats formats) {
  if (upperExt == ".JPG" || upperExt == ".JPEG") return PictureKind::Jpeg;
  if (upperExt == ".GIF") return PictureKind::Gif;
  if (upperExt == ".BMP") return PictureKind::Bmp;
  if (upperExt == ".ICO") return PictureKind::Icon;
  if (upperExt == ".WMF") return PictureKind::Wmf;
  if (upperExt == ".EMF") return PictureKind::Emf;
  // Classic stops here, so .PNG under Classic gives nullopt.
  if (formats == PictureFormats::Classic) return std::nullopt;
  if (upperExt == ".PNG") return PictureKind::Png;
  if (upperExt == ".TIF" || upperExt == ".TIFF") return PictureKind::Tiff;
  if (upperExt == ".WEBP") return PictureKind::WebP;
  return std::nullopt;
}

std::optional<PictureKind> PictureKindOfFileName(const std::string& fileName,
                                                 PictureFormats formats) {
  return PictureKindOfExtension(UpperExtension(fileName), formats);
}

std::span<const std::string_view> PictureFolderMasks(PictureFormats formats) {
  const std::span<const std::string_view> all(kFolderMasks);
  return formats == PictureFormats::Classic ? all.first(kClassicMasks) : all;
}

}  // namespace orbel
