// What the show benchmarks draw with: a picture pattern that differs in
// every pixel and, by seed, from picture to picture (so no copy or blend
// takes a short cut through runs of equal pixels), and a picture-show
// control set up as the show sets it up, filling a window in memory.
#pragma once

#include <cstdint>

#include "hosts/headless/headless_window.h"
#include "pictureshow/orbelscreen.h"
#include "platform/file_system.h"
#include "raster/bitmap.h"

namespace orbel {

inline Bitmap Pattern(int32_t w, int32_t h, uint8_t seed) {
  Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 {static_cast<uint8_t>(x + seed), static_cast<uint8_t>(y * 3),
                  static_cast<uint8_t>((x ^ y) + seed)});
  return b;
}

struct BenchStage {
  platform::HeadlessWindow window;
  TOrbelscreen ctl{platform::SystemFileSystem()};
  explicit BenchStage(Size size) : window(size.Width, size.Height, 0) {
    ctl.SetAutoSize(false);
    ctl.SetParent(&window);
    ctl.SetAlign(alClient);
    ctl.SetColor(0);
    ctl.SetBgMode(bmNone);
    ctl.SetCenter(true);
    window.Update();
  }
};

}  // namespace orbel
