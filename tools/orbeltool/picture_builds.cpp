#include "picture_builds.h"

#include "raster/bitmap.h"

namespace orbeltool {

PictureBuilds BuildsShowingPicture(orbel::PictureKind kind, orbel::Size stored, uint8_t sizeMode) {
  using orbel::Bitmap;
  using orbel::PictureKind;
  PictureBuilds b{.Linux = true, .Windows = true, .Why = {}};
  switch (kind) {
    case PictureKind::Wmf:
    case PictureKind::Emf:
      // Only GDI plays metafiles.
      b.Linux = false;
      b.Why = "the Linux build does not read metafiles";
      break;
    case PictureKind::Jpeg: {
      // Both systems decode a JPEG at 1/2, 1/4 or 1/8 whenever the picture
      // is fitted to the screen (ImageSize 0 or 2), and only the decoded
      // size must be within the bitmap limit; at full size (ImageSize 1)
      // the whole picture must be.
      const bool full = Bitmap::SizeAllowed(stored.Width, stored.Height);
      const bool fitted = sizeMode == 0 || sizeMode == 2;
      b.Linux = b.Windows = full || fitted;
      if (!full && !fitted) b.Why = "over the 256 MiB bitmap limit, and ImageSize=1 shows it at full size";
      break;
    }
    default:
      // Every other kind is checked against the same limits on both
      // systems: what decodes here decodes there.
      break;
  }
  return b;
}

}  // namespace orbeltool
