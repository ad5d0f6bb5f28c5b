// Caption sizes as a settings file may give them: from the smallest to
// tens of thousands of points. A glyph far larger than the picture is drawn
// clipped to it (a whole glyph of 20,000 points would be near a gigabyte of
// coverage), so even the largest sizes draw at once and correctly: a full
// block character covers the whole picture at any size that reaches it.
// Sizes beyond what the font engine takes draw nothing, and fail nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hardening/memory_probe.h"
#include "platform/text_renderer.h"

namespace orbel {
namespace {

constexpr char kFullBlock[] = "\xE2\x96\x88";  // U+2588, ink from descent to ascent

TEST(CaptionSize, HugeGlyphsDrawClippedAndWhole) {
  const long peakBefore = testing::PeakRssKiB();
  struct Case {
    int32_t points;
    bool covers;  // the block's ink covers the whole 64 x 48 picture
  };
  for (const Case c : {Case{300, true}, Case{20000, true}, Case{2000000, false},
                       Case{INT32_MAX, false}, Case{INT32_MIN, false}, Case{0, false}}) {
    SCOPED_TRACE(c.points);
    TFont font;
    font.Name = "DejaVu Sans";
    font.Size = c.points;
    font.Color = 0x00FFFFFF;
    font.Underline = true;
    Bitmap picture(64, 48);
    const std::string text = std::string(kFullBlock) + kFullBlock + kFullBlock;
    const Size measured = platform::MeasureText(font, text);
    EXPECT_GE(measured.Width, 0);
    EXPECT_GE(measured.Height, 0);
    // The block's top lies below the top of the line cell: move the cell
    // up so that the block's middle is where the picture is.
    platform::DrawText(picture, -measured.Width / 6, -measured.Height / 2, font, text);
    if (!c.covers) continue;
    int white = 0;
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x) white += picture.Pixel(x, y) == Bgr{255, 255, 255};
    EXPECT_EQ(white, 64 * 48);
  }
  // One whole glyph of 20,000 points would be some 800 MiB.
  EXPECT_LT(testing::PeakRssKiB() - peakBefore, 128 * 1024);
}

}  // namespace
}  // namespace orbel
