// Caption text: measuring and drawing one line of text in a TFont onto a
// Bitmap, with a clear brush (no background box). The same font object
// measures and draws, so a caption placed by its measured size lands where
// the placement expects.
//
// Text is a byte string as the settings file holds it, read by the engine's
// rule (base/text_encoding.h): valid UTF-8 as UTF-8, anything else in the
// ANSI code page (Windows-1252 on Linux, the system's on Windows).
#pragma once

#include <cstdint>
#include <string>

#include "raster/bitmap.h"
#include "raster/font.h"
#include "raster/geometry.h"

namespace orbel::platform {

// Pixels per inch used to turn point sizes into pixel sizes.
constexpr int32_t kTextDpi = 96;

// Width of the line (sum of advances) and height of the font's line cell
// (ascent + descent), in pixels. {0, 0} when nothing can be rendered.
Size MeasureText(const TFont& font, const std::string& text);

// Draws text with the top-left corner of its line cell at (x, y), in
// font.Color, clipped to dst. Underline and strike-out lines included.
void DrawText(Bitmap& dst, int32_t x, int32_t y, const TFont& font, const std::string& text);

}  // namespace orbel::platform
