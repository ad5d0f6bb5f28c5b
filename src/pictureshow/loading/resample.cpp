#include "pictureshow/loading/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace orbel {
namespace {

constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;

// For every destination pixel along one axis: the first source pixel it
// reads and the fixed-point weights of the consecutive source pixels, which
// sum to exactly kWeightOne. No weight is negative, so a weighted sum of
// bytes never leaves 0..255 and the passes below need no clamping.
struct AxisWeights {
  std::vector<int32_t> first;
  std::vector<int32_t> offset;  // into weights; offset[i + 1] - offset[i] taps
  std::vector<int32_t> weights;
};

AxisWeights ComputeWeights(int32_t srcLen, int32_t dstLen) {
  AxisWeights a;
  a.first.resize(static_cast<size_t>(dstLen));
  a.offset.resize(static_cast<size_t>(dstLen) + 1);
  std::vector<double> w;
  for (int32_t i = 0; i < dstLen; ++i) {
    w.clear();
    int32_t first = 0;
    if (srcLen == dstLen) {
      first = i;
      w.push_back(1.0);
    } else if (dstLen < srcLen) {
      // Box filter: the source interval this pixel covers, with partial
      // coverage at both ends.
      const double scale = static_cast<double>(srcLen) / dstLen;
      const double lo = i * scale, hi = (i + 1) * scale;
      first = static_cast<int32_t>(std::floor(lo));
      const int32_t last = std::min(srcLen - 1, static_cast<int32_t>(std::ceil(hi)) - 1);
      for (int32_t j = first; j <= last; ++j)
        w.push_back(std::min<double>(hi, j + 1) - std::max<double>(lo, j));
    } else {
      // Bilinear between the two nearest source centres.
      const double s = (i + 0.5) * srcLen / dstLen - 0.5;
      const double fl = std::floor(s);
      int32_t j0 = static_cast<int32_t>(fl);
      double f = s - fl;
      if (j0 < 0) {
        j0 = 0;
        f = 0;
      }
      if (j0 >= srcLen - 1) {
        j0 = srcLen - 1;
        f = 0;
      }
      first = j0;
      w.push_back(1.0 - f);
      if (f > 0) w.push_back(f);
    }
    double sum = 0;
    for (double v : w) sum += v;
    a.first[static_cast<size_t>(i)] = first;
    a.offset[static_cast<size_t>(i)] = static_cast<int32_t>(a.weights.size());
    // Rounding the running total rather than each weight keeps every
    // weight at or above zero and the sum exact.
    double running = 0;
    int32_t given = 0;
    for (size_t k = 0; k < w.size(); ++k) {
      running += w[k];
      const int32_t upTo = k + 1 == w.size()
                               ? kWeightOne
                               : static_cast<int32_t>(std::lround(running / sum * kWeightOne));
      a.weights.push_back(upTo - given);
      given = upTo;
    }
  }
  a.offset[static_cast<size_t>(dstLen)] = static_cast<int32_t>(a.weights.size());
  return a;
}

// The weights of every destination pixel padded to exactly `taps` taps
// (zeros after its own), its first source pixel pulled left where the padding
// would reach past the source; for the fixed-length loop below.
struct FixedWeights {
  std::vector<int32_t> first;
  std::vector<int32_t> weights;  // taps per pixel
};

FixedWeights PadWeights(const AxisWeights& a, int32_t srcLen, int32_t taps) {
  FixedWeights f;
  const size_t n = a.first.size();
  f.first.resize(n);
  f.weights.assign(n * static_cast<size_t>(taps), 0);
  for (size_t i = 0; i < n; ++i) {
    const int32_t own = a.offset[i + 1] - a.offset[i];
    const int32_t first = std::min(a.first[i], srcLen - taps);
    const int32_t shift = a.first[i] - first;
    f.first[i] = first;
    for (int32_t k = 0; k < own; ++k)
      f.weights[i * static_cast<size_t>(taps) + static_cast<size_t>(shift + k)] =
          a.weights[static_cast<size_t>(a.offset[i] + k)];
  }
  return f;
}

template <int kTaps>
void HorizontalFixed(const uint8_t* line, uint8_t* d, int32_t width, const FixedWeights& f) {
  const int32_t* wt = f.weights.data();
  for (int32_t x = 0; x < width; ++x, d += 3, wt += kTaps) {
    const uint8_t* p = line + static_cast<size_t>(f.first[static_cast<size_t>(x)]) * 3;
    int32_t b = kWeightOne / 2, g = kWeightOne / 2, r = kWeightOne / 2;
    for (int k = 0; k < kTaps; ++k, p += 3) {
      b += p[0] * wt[k];
      g += p[1] * wt[k];
      r += p[2] * wt[k];
    }
    d[0] = static_cast<uint8_t>(b >> kWeightBits);
    d[1] = static_cast<uint8_t>(g >> kWeightBits);
    d[2] = static_cast<uint8_t>(r >> kWeightBits);
  }
}

}  // namespace

std::optional<Bitmap> Resample(const Bitmap& src, int32_t width, int32_t height) {
  if (src.Empty() || width <= 0 || height <= 0 || !Bitmap::SizeAllowed(width, height))
    return std::nullopt;
  if (width == src.Width() && height == src.Height()) return src;
  const int32_t sw = src.Width(), sh = src.Height();
  const AxisWeights ax = ComputeWeights(sw, width);
  const AxisWeights ay = ComputeWeights(sh, height);
  auto out = Bitmap::Create(width, height);
  if (!out) return std::nullopt;
  // Most scales need at most four taps per pixel: those run a loop of fixed
  // length, unrolled by the compiler.
  int32_t maxTaps = 0;
  for (size_t i = 0; i + 1 < ax.offset.size(); ++i)
    maxTaps = std::max(maxTaps, ax.offset[i + 1] - ax.offset[i]);
  const bool fixed = maxTaps <= 4 && maxTaps <= sw;
  const FixedWeights fx = fixed ? PadWeights(ax, sw, maxTaps) : FixedWeights{};

  // Each destination row: first the vertical pass over whole source rows
  // (contiguous bytes, which the compiler turns into vector code), then the
  // horizontal pass over that one intermediate row.
  const size_t srcBytes = static_cast<size_t>(sw) * 3;
  std::vector<int32_t> acc(srcBytes);
  std::vector<uint8_t> column(srcBytes);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t* wy = ay.weights.data() + ay.offset[y];
    const int32_t tapsY = ay.offset[y + 1] - ay.offset[y];
    const uint8_t* line;
    if (tapsY == 1) {
      line = src.Row(ay.first[y]);
    } else {
      std::fill(acc.begin(), acc.end(), kWeightOne / 2);
      for (int32_t k = 0; k < tapsY; ++k) {
        const uint8_t* s = src.Row(ay.first[y] + k);
        const int32_t w = wy[k];
        int32_t* a = acc.data();
        for (size_t i = 0; i < srcBytes; ++i) a[i] += s[i] * w;
      }
      uint8_t* c = column.data();
      for (size_t i = 0; i < srcBytes; ++i)
        c[i] = static_cast<uint8_t>(acc[i] >> kWeightBits);
      line = c;
    }
    uint8_t* d = out->Row(y);
    if (fixed) {
      switch (maxTaps) {
        case 1: HorizontalFixed<1>(line, d, width, fx); break;
        case 2: HorizontalFixed<2>(line, d, width, fx); break;
        case 3: HorizontalFixed<3>(line, d, width, fx); break;
        default: HorizontalFixed<4>(line, d, width, fx); break;
      }
      continue;
    }
    for (int32_t x = 0; x < width; ++x, d += 3) {
      const int32_t* wt = ax.weights.data() + ax.offset[x];
      const int32_t taps = ax.offset[x + 1] - ax.offset[x];
      const uint8_t* p = line + static_cast<size_t>(ax.first[x]) * 3;
      int32_t b = kWeightOne / 2, g = kWeightOne / 2, r = kWeightOne / 2;
      for (int32_t k = 0; k < taps; ++k, p += 3) {
        b += p[0] * wt[k];
        g += p[1] * wt[k];
        r += p[2] * wt[k];
      }
      d[0] = static_cast<uint8_t>(std::clamp(b >> kWeightBits, 0, 255));
      d[1] = static_cast<uint8_t>(std::clamp(g >> kWeightBits, 0, 255));
      d[2] = static_cast<uint8_t>(std::clamp(r >> kWeightBits, 0, 255));
    }
  }
  return out;
}

}  // namespace orbel
