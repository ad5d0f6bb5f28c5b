// A picture preparation without a window: a picture of its own (with a
// count of its change notifications), a size and a colour, reading files
// through the given file system (the real one by default, for the test
// data folder).
#pragma once

#include <string>

#include "pictureshow/loading/picture_preparation.h"

namespace orbel::testing {

struct TestHost {
  TestHost(int32_t width, int32_t height, TColor color = 0x00336699,
           platform::FileSystem& files = platform::SystemFileSystem())
      : prep({}, files, picture, {width, height}, color) {
    picture.OnChange = [this] { ++changes; };
  }

  TPicture picture;
  TPicturePreparation prep;
  int changes = 0;
};

inline std::string PictureFile(const std::string& name) {
  return std::string(ORBEL_TEST_DATA_DIR) + "/pictures/" + name;
}

// A w x h bitmap whose every pixel encodes its position, so a copy or crop
// can be traced back to its source pixel.
inline Bitmap Numbered(int32_t w, int32_t h) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 Bgr{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                     static_cast<uint8_t>((x >> 8) | ((y >> 8) << 4) | 0x80)});
  return b;
}

inline Bgr NumberedPixel(int32_t x, int32_t y) {
  return Bgr{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
             static_cast<uint8_t>((x >> 8) | ((y >> 8) << 4) | 0x80)};
}

}  // namespace orbel::testing
