// The settings dialog's window picture: a window drawn in greys that the
// borderless dialog shows as its whole face (a light grey face, a darker
// band down the left edge, a dark title bar across the top with a small box
// glyph at its left end). Drawn in code, so it is the same picture on every
// system and needs no artwork file.
#pragma once

#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel {

inline constexpr int32_t kFormPictureWidth = 442;
inline constexpr int32_t kFormPictureHeight = 342;

// Where the parts lie, for the views and the tests.
inline constexpr Rect kFormTitleBar{20, 6, 436, 22};
inline constexpr Rect kFormTitleGlyph{24, 8, 36, 20};
inline constexpr Rect kFormLeftBand{2, 2, 16, 340};

// Colours of the picture (0x00BBGGRR).
inline constexpr TColor kFormFaceColor = 0xC8D0D4;  // light grey
inline constexpr TColor kFormBandColor = 0x909090;
inline constexpr TColor kFormTitleColor = 0x404040;
inline constexpr TColor kFormEdgeDark = 0x404040;
inline constexpr TColor kFormEdgeLight = 0xFFFFFF;

Bitmap DrawFormPicture();

}  // namespace orbel
