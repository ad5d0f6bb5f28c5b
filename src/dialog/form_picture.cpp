// The settings dialog's window picture; see form_picture.h.
#include "dialog/form_picture.h"

namespace orbel {
namespace {

void Frame(Bitmap& b, const Rect& r, Bgr topLeft, Bgr bottomRight) {
  b.FillRect({r.Left, r.Top, r.Right, r.Top + 1}, topLeft);
  b.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, topLeft);
  b.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
  b.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
}

}  // namespace

Bitmap DrawFormPicture() {
  Bitmap b(kFormPictureWidth, kFormPictureHeight);
  const Bgr face = Bgr::FromColor(kFormFaceColor);
  const Bgr dark = Bgr::FromColor(kFormEdgeDark);
  const Bgr light = Bgr::FromColor(kFormEdgeLight);
  const Bgr band = Bgr::FromColor(kFormBandColor);
  b.Fill(face);
  // A raised window edge: light outside at top and left, dark at bottom and
  // right, with a second, softer ring inside.
  Frame(b, b.Bounds(), light, dark);
  Frame(b, {1, 1, kFormPictureWidth - 1, kFormPictureHeight - 1}, face, band);
  b.FillRect(kFormLeftBand, band);
  // The band's edge toward the face, so it reads as a separate strip.
  b.FillRect(
      {kFormLeftBand.Right, kFormLeftBand.Top, kFormLeftBand.Right + 1, kFormLeftBand.Bottom},
      dark);
  b.FillRect(kFormTitleBar, Bgr::FromColor(kFormTitleColor));
  // The box glyph: a light square outline with a filled top strip, like a
  // tiny window.
  Frame(b, kFormTitleGlyph, light, light);
  b.FillRect(
      {kFormTitleGlyph.Left, kFormTitleGlyph.Top, kFormTitleGlyph.Right, kFormTitleGlyph.Top + 3},
      light);
  // A groove under the title bar and one above the buttons' row.
  b.FillRect(
      {kFormTitleBar.Left, kFormTitleBar.Bottom + 1, kFormTitleBar.Right, kFormTitleBar.Bottom + 2},
      band);
  b.FillRect({26, 299, 430, 300}, band);
  b.FillRect({26, 300, 430, 301}, light);
  return b;
}

}  // namespace orbel
