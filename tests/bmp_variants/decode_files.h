// Decodes picture files through the platform's decoders and writes what
// they give as files, so that two builds' pictures can be compared byte for
// byte: the Linux program bmp_variants and the Windows peer codec_peer both
// call this on the same files (tests/wine/bmp_variants_test.sh).
//
// For each file, by the kind its extension names (today's formats included): <outDir>/<name>.bmp holds
// the pixels as a 24-bit bitmap, <outDir>/<name>.mask.bmp the mask (one
// grey pixel per mask byte) when the picture has one, and one line is
// printed: "<name> ok WxH" or "<name> failed: <why>".
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codecs/bmp_io.h"
#include "codecs/picture_kind.h"
#include "platform/file_system.h"
#include "platform/picture_decoders.h"

namespace orbel::testing {

// Returns the number of files that could not be read or written (a
// refused picture is an answer, not a failure).
inline int DecodeFilesTo(const std::string& outDir, char separator,
                         const std::vector<std::string>& files) {
  int failures = 0;
  for (const std::string& path : files) {
    const size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const Result<std::string> bytes = platform::SystemFileSystem().ReadFile(path);
    const std::optional<PictureKind> kind = PictureKindOfFileName(name, PictureFormats::More);
    if (!bytes || !kind) {
      std::printf("%s: cannot read it as a picture file\n", name.c_str());
      ++failures;
      continue;
    }
    const Result<DecodedPicture> r = platform::DecodePicture(*kind, platform::AsBytes(*bytes));
    if (!r) {
      std::printf("%s failed: %s\n", name.c_str(), r.Message().c_str());
      continue;
    }
    const Bitmap& pixels = r->Graphic.Pixels;
    std::string error;
    bool written = WriteBmpFile(outDir + separator + name + ".bmp", pixels, error);
    if (written && r->Graphic.HasTransparency()) {
      Bitmap mask(pixels.Width(), pixels.Height());
      for (int32_t y = 0; y < pixels.Height(); ++y)
        for (int32_t x = 0; x < pixels.Width(); ++x) {
          const uint8_t m = r->Graphic.Mask[static_cast<size_t>(y) * pixels.Width() + x];
          mask.SetPixel(x, y, Bgr{m, m, m});
        }
      written = WriteBmpFile(outDir + separator + name + ".mask.bmp", mask, error);
    }
    if (!written) {
      std::printf("%s: %s\n", name.c_str(), error.c_str());
      ++failures;
      continue;
    }
    std::printf("%s ok %dx%d\n", name.c_str(), pixels.Width(), pixels.Height());
  }
  return failures;
}

}  // namespace orbel::testing
