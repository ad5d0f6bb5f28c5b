// TFont: the description of a text face as the control's caption uses it.
// It is only a description (name, size, colour, style); the platform's text
// renderer turns it into glyphs. The default is the platform's default
// control font: "MS Sans Serif", 8 points, black.
#pragma once

#include <cstdint>
#include <string>

#include "raster/bitmap.h"

namespace orbel {

struct TFont {
  std::string Name = "MS Sans Serif";
  int32_t Size = 8;  // in points; the renderer converts at 96 pixels per inch
  TColor Color = 0x000000;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;

  friend bool operator==(const TFont&, const TFont&) = default;
};

}  // namespace orbel
