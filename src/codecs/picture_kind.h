// The kinds of picture file the show reads, told by the file name's
// extension exactly as the loader decides: .JPG and .JPEG, .GIF, then the
// picture holder's own .BMP, .ICO, .WMF and .EMF (letter case ignored).
// A saver that asks for today's formats too ([Extras] MoreFormats) also
// reads .PNG, .TIF and .TIFF, and .WEBP.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orbel {

enum class PictureKind : uint8_t { Jpeg, Gif, Bmp, Icon, Wmf, Emf, Png, Tiff, WebP };

// Which kinds a saver reads: the classic ones alone, or today's formats too.
enum class PictureFormats : uint8_t { Classic, More };

// The extension of fileName, dot included, in upper case; empty when the
// last part of the name has no dot.
std::string UpperExtension(const std::string& fileName);

// The kind an upper-case extension names among formats; nullopt for any
// other.
std::optional<PictureKind> PictureKindOfExtension(const std::string& upperExt,
                                                  PictureFormats formats = PictureFormats::Classic);

// The kind fileName's extension names among formats; nullopt for any other.
std::optional<PictureKind> PictureKindOfFileName(const std::string& fileName,
                                                 PictureFormats formats = PictureFormats::Classic);

// The masks a picture folder is listed by, in their order: the classic
// "*.jpg", "*.gif", "*.bmp", then with today's formats "*.jpeg", "*.png",
// "*.tif", "*.tiff" and "*.webp".
std::span<const std::string_view> PictureFolderMasks(PictureFormats formats);

}  // namespace orbel
