#include "pictureshow/motion/motion_frames.h"

#include <gtest/gtest.h>

#include "raster/blit.h"
#include "raster/pixel_path.h"
#include "raster/raster_fixtures.h"

namespace orbel {
namespace {

using testing::NoisePicture;

// A prepared picture without a caption: noise around the content, so a
// frame that touched anything outside the picture's rectangle shows it.
struct Prepared {
  TMotionSource Source;
  Bitmap Picture;

  Prepared() : Picture(NoisePicture(61, 43, 2)) {
    Source.Content = NoisePicture(31, 21, 1);
    Source.At = Rect::FromXYWH(12, 9, 31, 21);
    CopyRect(Picture, Source.At, Source.Content, Source.Content.Bounds());
  }
};

TEST(DrawMotionFrame, WholeViewGivesThePreparedPicture) {
  const Prepared p;
  for (const PixelPath path : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2}) {
    if (!PixelPathAvailable(path)) continue;
    Bitmap frame = p.Picture;
    DrawMotionFrame(p.Source, {0, 0, 31, 21}, frame, path);
    EXPECT_EQ(frame, p.Picture);
  }
}

TEST(DrawMotionFrame, ChangesOnlyThePicturesRectangle) {
  const Prepared p;
  for (const PixelPath path : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2}) {
    if (!PixelPathAvailable(path)) continue;
    Bitmap frame = p.Picture;
    DrawMotionFrame(p.Source, {3.5, 2.25, 24.8, 16.8}, frame, path);
    int changed = 0;
    for (int32_t y = 0; y < frame.Height(); ++y)
      for (int32_t x = 0; x < frame.Width(); ++x) {
        if (p.Source.At.Contains({x, y}))
          changed += frame.Pixel(x, y) != p.Picture.Pixel(x, y);
        else
          ASSERT_EQ(frame.Pixel(x, y), p.Picture.Pixel(x, y)) << x << "," << y;
      }
    // Noise magnified: nearly every pixel of the rectangle is new.
    EXPECT_GT(changed, 31 * 21 / 2);
  }
}

}  // namespace
}  // namespace orbel
