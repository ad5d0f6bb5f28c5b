// The dialog's window picture: its size and where its parts lie, since the
// dialog places its title text on the bar and lets the uncovered band drag
// the window.
#include "dialog/form_picture.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

int Brightness(Bgr c) { return c.R + c.G + c.B; }

TEST(FormPicture, AWindowInGreys) {
  const Bitmap b = DrawFormPicture();
  ASSERT_EQ(b.GetSize(), (Size{kFormPictureWidth, kFormPictureHeight}));
  const Bgr face = b.Pixel(220, 200), band = b.Pixel(8, 170), title = b.Pixel(228, 14);
  EXPECT_EQ(face, Bgr::FromColor(kFormFaceColor));
  EXPECT_EQ(band, Bgr::FromColor(kFormBandColor));
  EXPECT_EQ(title, Bgr::FromColor(kFormTitleColor));
  EXPECT_LT(Brightness(title), Brightness(band));
  EXPECT_LT(Brightness(band), Brightness(face));
  // The bar runs the stated width: dark at both ends, face beyond them.
  for (const Point p : {Point{20, 6}, Point{435, 21}, Point{40, 14}})
    EXPECT_EQ(b.Pixel(p.X, p.Y), title) << p.X << "," << p.Y;
  EXPECT_NE(b.Pixel(436, 14), title);
  EXPECT_NE(b.Pixel(228, 23), title);
  // The box glyph at the bar's left end stands out from the bar.
  EXPECT_GT(Brightness(b.Pixel(kFormTitleGlyph.Left, kFormTitleGlyph.Top + 5)), Brightness(title));
  EXPECT_GT(Brightness(b.Pixel(kFormTitleGlyph.Right - 1, kFormTitleGlyph.Bottom - 1)),
            Brightness(title));
  // The band runs down the whole left edge, under the bar's level too.
  EXPECT_EQ(b.Pixel(8, 4), band);
  EXPECT_EQ(b.Pixel(8, 338), band);
}

}  // namespace
}  // namespace orbel
