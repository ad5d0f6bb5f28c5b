// libFuzzer target: the Exif orientation of a JPEG file (APP1 segments and
// the TIFF directory inside them), and of the same bytes read as a PNG file
// (eXIf chunk), a WebP file (EXIF chunk) and a TIFF file. Any input gives
// orientations from 1 to 8, and turning a small picture by one keeps its
// pixels (and its mask's) and swaps its sides exactly when the orientation
// says so. The same bytes read for a caption's facts (the date taken and the
// title, from the Exif block and a PNG's text) as each kind that has them:
// a date is a real moment, a title one line of valid UTF-8 within its
// length, and a caption template filled from them is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/text_encoding.h"
#include "codecs/exif_orientation.h"
#include "codecs/picture_facts.h"
#include "fuzz_checks.h"
#include "pictureshow/loading/caption_template.h"

using orbel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const int orientation = orbel::JpegExifOrientation(bytes);
  Check(orientation >= 1 && orientation <= 8);
  for (const int other : {orbel::PngExifOrientation(bytes), orbel::WebpExifOrientation(bytes),
                          orbel::TiffFileOrientation(bytes)}) {
    Check(other >= 1 && other <= 8);
    orbel::TGraphic g;
    g.Pixels = orbel::Bitmap(3, 2);
    g.Mask = {0, 255, 255, 255, 255, 255};
    const orbel::TGraphic turned = orbel::ApplyOrientation(std::move(g), other);
    Check(turned.Pixels.GetSize() == orbel::OrientedSize({3, 2}, other));
    int hidden = 0;
    for (const uint8_t m : turned.Mask) hidden += m == 0;
    Check(turned.Mask.size() == 6 && hidden == 1);
  }
  for (const orbel::PictureKind kind : {orbel::PictureKind::Jpeg, orbel::PictureKind::Png,
                                        orbel::PictureKind::WebP, orbel::PictureKind::Tiff}) {
    const orbel::PictureFacts facts = orbel::ReadPictureFacts(kind, bytes);
    Check(!facts.Taken || orbel::ValidCivilTime(*facts.Taken));
    const std::optional<std::u32string> title = orbel::DecodeUtf8(facts.Title);
    Check(title && title->size() <= orbel::kMaxTitleChars);
    for (const char32_t c : *title) Check(c >= 0x20 && (c < 0x7F || c > 0x9F));
    orbel::CaptionFields fields;
    fields.FileName = "/a/b.jpg";
    fields.Date = facts.Taken;
    fields.Title = facts.Title;
    Check(orbel::IsValidUtf8(
        orbel::ExpandCaptionTemplate("{date} {date:%e %b %y %H:%M:%S} {title}", fields)));
  }
  orbel::Bitmap b(3, 2);
  b.SetPixel(0, 0, orbel::Bgr{1, 2, 3});
  const orbel::Bitmap turned = orbel::ApplyOrientation(b, orientation);
  Check(turned.GetSize() == orbel::OrientedSize({3, 2}, orientation));
  int marked = 0;
  for (int32_t y = 0; y < turned.Height(); ++y)
    for (int32_t x = 0; x < turned.Width(); ++x)
      marked += turned.Pixel(x, y) == orbel::Bgr{1, 2, 3};
  Check(marked == 1);
  return 0;
}
