// The kinds of picture file the show reads, told by the file name's
// extension exactly as the loader decides: .JPG and .JPEG, .GIF, then the
// picture holder's own .BMP, .ICO, .WMF and .EMF (letter case ignored).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orbel {

enum class PictureKind : uint8_t { Jpeg, Gif, Bmp, Icon, Wmf, Emf };

// The extension of fileName, dot included, in upper case; empty when the
// last part of the name has no dot.
std::string UpperExtension(const std::string& fileName);

// The kind an upper-case extension names; nullopt for any other.
std::optional<PictureKind> PictureKindOfExtension(const std::string& upperExt);

// The kind fileName's extension names; nullopt for any other.
std::optional<PictureKind> PictureKindOfFileName(const std::string& fileName);

}  // namespace orbel
