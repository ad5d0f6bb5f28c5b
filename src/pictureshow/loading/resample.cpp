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
// sum to exactly kWeightOne.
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
    int32_t given = 0;
    for (size_t k = 0; k < w.size(); ++k) {
      int32_t q = k + 1 == w.size() ? kWeightOne - given
                                    : static_cast<int32_t>(std::lround(w[k] / sum * kWeightOne));
      given += q;
      a.weights.push_back(q);
    }
  }
  a.offset[static_cast<size_t>(dstLen)] = static_cast<int32_t>(a.weights.size());
  return a;
}

inline uint8_t Clamp8(int32_t v) {
  v = (v + (kWeightOne / 2)) >> kWeightBits;
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

std::optional<Bitmap> Resample(const Bitmap& src, int32_t width, int32_t height) {
  if (src.Empty() || width <= 0 || height <= 0 || !Bitmap::SizeAllowed(width, height))
    return std::nullopt;
  if (width == src.Width() && height == src.Height()) return src;
  const int32_t sw = src.Width(), sh = src.Height();
  const AxisWeights ax = ComputeWeights(sw, width);
  const AxisWeights ay = ComputeWeights(sh, height);

  // Horizontal pass into an intermediate of width x sh (only the source rows
  // some destination row reads are computed).
  std::vector<uint8_t> needed(static_cast<size_t>(sh), 0);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t taps = ay.offset[y + 1] - ay.offset[y];
    for (int32_t k = 0; k < taps; ++k) needed[static_cast<size_t>(ay.first[y] + k)] = 1;
  }
  auto tmp = Bitmap::Create(width, sh);
  auto out = Bitmap::Create(width, height);
  if (!tmp || !out) return std::nullopt;
  for (int32_t y = 0; y < sh; ++y) {
    if (!needed[static_cast<size_t>(y)]) continue;
    const uint8_t* s = src.Row(y);
    uint8_t* d = tmp->Row(y);
    for (int32_t x = 0; x < width; ++x, d += 3) {
      const int32_t* wt = ax.weights.data() + ax.offset[x];
      const int32_t taps = ax.offset[x + 1] - ax.offset[x];
      const uint8_t* p = s + static_cast<size_t>(ax.first[x]) * 3;
      int32_t b = 0, g = 0, r = 0;
      for (int32_t k = 0; k < taps; ++k, p += 3) {
        b += p[0] * wt[k];
        g += p[1] * wt[k];
        r += p[2] * wt[k];
      }
      d[0] = Clamp8(b);
      d[1] = Clamp8(g);
      d[2] = Clamp8(r);
    }
  }
  // Vertical pass.
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<int32_t> acc(rowBytes);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t* wt = ay.weights.data() + ay.offset[y];
    const int32_t taps = ay.offset[y + 1] - ay.offset[y];
    std::fill(acc.begin(), acc.end(), 0);
    for (int32_t k = 0; k < taps; ++k) {
      const uint8_t* s = tmp->Row(ay.first[y] + k);
      const int32_t w = wt[k];
      for (size_t i = 0; i < rowBytes; ++i) acc[i] += s[i] * w;
    }
    uint8_t* d = out->Row(y);
    for (size_t i = 0; i < rowBytes; ++i) d[i] = Clamp8(acc[i]);
  }
  return out;
}

}  // namespace orbel
