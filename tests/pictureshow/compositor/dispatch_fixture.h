// Small pictures and a recording frame runner shared by the compositor's
// dispatch, rectangle-style and per-pixel tests.
//
// The pictures are coded: every pixel of the old picture holds its own
// coordinates and a tag, every pixel of the new picture its coordinates and
// another tag, so a wrong pixel in a frame says where it came from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "pictureshow/compositor/compose_frame.h"
#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace orbel::test {

constexpr uint8_t kOldTag = 17;
constexpr uint8_t kNewTag = 211;

// A W x H picture (both below 256) whose pixel (x, y) is (x, y, tag).
inline Bitmap CodedPicture(int32_t W, int32_t H, uint8_t tag) {
  Bitmap b(W, H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x)
      b.SetPixel(x, y, Bgr{static_cast<uint8_t>(x), static_cast<uint8_t>(y), tag});
  return b;
}

// The picture sizes of the exactness tables: tiny, odd, landscape, portrait.
inline const std::vector<Size>& OddSizes() {
  static const std::vector<Size> sizes = {{1, 1}, {2, 3},    {3, 2},    {7, 5},
                                          {5, 7}, {101, 37}, {37, 101}, {64, 64}};
  return sizes;
}

// What one frame did: the rectangles it invalidated and the events in order.
struct FrameRecord {
  bool Drawn = false;    // as ComposeFrame reported
  uint8_t Progress = 0;  // the position the frame ended at
  std::vector<Rect> Invalidated;
  std::vector<std::string> Events;  // "before", "custom", "invalidate", "after"
};

// The pieces of a frame: one old and one new picture, the screen, the position.
struct FrameRig {
  Bitmap Old, New, Screen;
  uint8_t Progress = 0;
  uint16_t Step = 4;

  FrameRig(int32_t W, int32_t H)
      : Old(CodedPicture(W, H, kOldTag)), New(CodedPicture(W, H, kNewTag)), Screen(W, H) {}

  // Composes one frame; customDraw, when given, is style 0's handler.
  FrameRecord Run(TShowStyle style, const std::function<void()>& customDraw = {}) {
    FrameRecord rec;
    FrameEvents ev;
    ev.OnBeforeNewFrame = [&] { rec.Events.push_back("before"); };
    ev.OnAfterNewFrame = [&] { rec.Events.push_back("after"); };
    if (customDraw)
      ev.OnCustomDraw = [&] {
        rec.Events.push_back("custom");
        customDraw();
      };
    ev.InvalidatePictureRect = [&](const Rect& r) {
      rec.Events.push_back("invalidate");
      rec.Invalidated.push_back(r);
    };
    const ComposedFrame frame =
        ComposeFrame(FrameInput{Old, New, Screen, Progress, Step, style}, ev);
    rec.Drawn = frame.Drawn;
    rec.Progress = frame.Progress;
    return rec;
  }
};

// Empty when the bitmaps are equal, else the first differing pixel.
inline std::string FirstDifference(const Bitmap& got, const Bitmap& want) {
  if (got.GetSize() != want.GetSize()) {
    std::ostringstream os;
    os << "size " << got.GetSize() << " instead of " << want.GetSize();
    return os.str();
  }
  for (int32_t y = 0; y < want.Height(); ++y)
    for (int32_t x = 0; x < want.Width(); ++x) {
      const Bgr g = got.Pixel(x, y), w = want.Pixel(x, y);
      if (!(g == w)) {
        std::ostringstream os;
        os << "pixel (" << x << "," << y << ") is (" << int(g.B) << "," << int(g.G) << ","
           << int(g.R) << ") instead of (" << int(w.B) << "," << int(w.G) << "," << int(w.R) << ")";
        return os.str();
      }
    }
  return {};
}

}  // namespace orbel::test
