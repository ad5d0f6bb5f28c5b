#include "raster/view_resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orbel {

namespace {

// Where each destination pixel of one axis reads: the first source index
// and the weight (0..256) of the one after it.
struct AxisMap {
  std::vector<int32_t> Index;
  std::vector<uint16_t> Weight;
};

// n destination pixels, starting skip pixels into a span of span pixels
// that shows [start, start + length) of a source of size pixels.
AxisMap MapAxis(double start, double length, int32_t span, int32_t skip, int32_t n, int32_t size) {
  AxisMap m;
  m.Index.resize(static_cast<size_t>(n));
  m.Weight.resize(static_cast<size_t>(n));
  const double scale = length / span;
  for (int32_t i = 0; i < n; ++i) {
    const double s = start + (skip + i + 0.5) * scale - 0.5;
    double whole = std::floor(s);
    int32_t w = static_cast<int32_t>(std::lround((s - whole) * 256.0));
    if (w == 256) {
      whole += 1;
      w = 0;
    }
    int32_t index = static_cast<int32_t>(std::clamp(whole, -1.0, static_cast<double>(size)));
    if (index < 0) {
      index = 0;
      w = 0;
    } else if (index >= size - 1) {
      index = size - 1;
      w = 0;
    }
    m.Index[static_cast<size_t>(i)] = index;
    m.Weight[static_cast<size_t>(i)] = static_cast<uint16_t>(w);
  }
  return m;
}

}  // namespace

void ResampleView(const Bitmap& src, const RectF& view, Bitmap& dst, const Rect& to,
                  PixelPath path) {
  (void)path;
  if (src.Empty() || !(view.Width > 0) || !(view.Height > 0) || to.IsEmpty()) return;
  const Rect clip = to.Intersected(dst.Bounds());
  if (clip.IsEmpty()) return;
  const int32_t w = clip.Width(), h = clip.Height();
  const AxisMap xs = MapAxis(view.X, view.Width, to.Width(), clip.Left - to.Left, w, src.Width());
  const AxisMap ys = MapAxis(view.Y, view.Height, to.Height(), clip.Top - to.Top, h, src.Height());
  // The source columns the row reads, blended between two source rows.
  const int32_t first = xs.Index.front();
  const int32_t last = std::min(xs.Index.back() + 1, src.Width() - 1);
  std::vector<uint8_t> line(static_cast<size_t>(last - first + 1) * 3);
  for (int32_t y = 0; y < h; ++y) {
    const int32_t sy = ys.Index[static_cast<size_t>(y)];
    const uint32_t fy = ys.Weight[static_cast<size_t>(y)];
    const uint8_t* top = src.Row(sy) + static_cast<size_t>(first) * 3;
    const uint8_t* bottom = src.Row(std::min(sy + 1, src.Height() - 1)) + first * size_t{3};
    for (size_t i = 0; i < line.size(); ++i)
      line[i] = static_cast<uint8_t>((top[i] * (256 - fy) + bottom[i] * fy + 128) >> 8);
    uint8_t* d = dst.Row(clip.Top + y) + static_cast<size_t>(clip.Left) * 3;
    for (int32_t x = 0; x < w; ++x) {
      const size_t a = static_cast<size_t>(xs.Index[static_cast<size_t>(x)] - first) * 3;
      const size_t b = std::min(a + 3, line.size() - 3);
      const uint32_t fx = xs.Weight[static_cast<size_t>(x)];
      for (int c = 0; c < 3; ++c)
        d[x * 3 + c] =
            static_cast<uint8_t>((line[a + c] * (256 - fx) + line[b + c] * fx + 128) >> 8);
    }
  }
}

}  // namespace orbel
