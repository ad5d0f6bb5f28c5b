// A picture-preparation host without a window: a Picture, a colour and a
// size, with a count of Picture's change notifications.
#pragma once

#include <string>

#include "pictureshow/loading/picture_preparation.h"

namespace orbel::testing {

class TestHost : public TPicturePreparation {
 public:
  TestHost(int32_t width, int32_t height, TColor color = 0x00336699)
      : width_(width), height_(height), color_(color) {
    picture_.OnChange = [this] { ++changes; };
  }
  TPicture& HostPicture() override { return picture_; }
  TColor HostColor() const override { return color_; }
  int32_t HostWidth() const override { return width_; }
  int32_t HostHeight() const override { return height_; }

  int changes = 0;

 private:
  TPicture picture_;
  int32_t width_, height_;
  TColor color_;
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
      b.SetPixel(x, y, Bgr{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                           static_cast<uint8_t>((x >> 8) | ((y >> 8) << 4) | 0x80)});
  return b;
}

inline Bgr NumberedPixel(int32_t x, int32_t y) {
  return Bgr{static_cast<uint8_t>(x), static_cast<uint8_t>(y),
             static_cast<uint8_t>((x >> 8) | ((y >> 8) << 4) | 0x80)};
}

}  // namespace orbel::testing
