// Fitting's resampling against a plain floating-point reference: area
// averaging when shrinking, bilinear interpolation between pixel centres
// when enlarging, each axis on its own.
#include "raster/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "raster/raster_fixtures.h"

namespace orbel {
namespace {

using testing::LargestDifference;

// Weight of every source pixel for destination pixel i along one axis.
std::vector<double> ReferenceWeights(int32_t srcLen, int32_t dstLen, int32_t i) {
  std::vector<double> w(static_cast<size_t>(srcLen), 0.0);
  if (dstLen < srcLen) {
    const double scale = static_cast<double>(srcLen) / dstLen;
    const double lo = i * scale, hi = (i + 1) * scale;
    for (int32_t j = 0; j < srcLen; ++j)
      w[static_cast<size_t>(j)] =
          std::max(0.0, std::min<double>(hi, j + 1) - std::max<double>(lo, j)) / scale;
  } else if (dstLen > srcLen) {
    const double s = std::clamp((i + 0.5) * srcLen / dstLen - 0.5, 0.0, srcLen - 1.0);
    const int32_t j = static_cast<int32_t>(s);
    const double f = s - j;
    w[static_cast<size_t>(j)] = 1 - f;
    if (f > 0) w[static_cast<size_t>(j) + 1] = f;
  } else {
    w[static_cast<size_t>(i)] = 1;
  }
  return w;
}

Bitmap Reference(const Bitmap& src, int32_t width, int32_t height) {
  Bitmap out(width, height);
  for (int32_t y = 0; y < height; ++y) {
    const auto wy = ReferenceWeights(src.Height(), height, y);
    for (int32_t x = 0; x < width; ++x) {
      const auto wx = ReferenceWeights(src.Width(), width, x);
      double c[3] = {0, 0, 0};
      for (int32_t sy = 0; sy < src.Height(); ++sy) {
        if (wy[static_cast<size_t>(sy)] == 0) continue;
        for (int32_t sx = 0; sx < src.Width(); ++sx) {
          const double k = wy[static_cast<size_t>(sy)] * wx[static_cast<size_t>(sx)];
          if (k == 0) continue;
          const Bgr p = src.Pixel(sx, sy);
          c[0] += k * p.B, c[1] += k * p.G, c[2] += k * p.R;
        }
      }
      out.SetPixel(
          x, y,
          Bgr{static_cast<uint8_t>(std::lround(c[0])), static_cast<uint8_t>(std::lround(c[1])),
              static_cast<uint8_t>(std::lround(c[2]))});
    }
  }
  return out;
}

struct Case {
  Size from, to;
};
// Shrinking by whole and odd ratios, enlarging, one axis each way, down to
// a single pixel, and ratios beyond the four-tap fast loop.
const Case kCases[] = {
    {{7, 5}, {3, 2}},  {{40, 3}, {29, 2}}, {{3, 2}, {8, 7}},   {{9, 2}, {4, 5}}, {{2, 9}, {5, 4}},
    {{50, 1}, {1, 1}}, {{1, 1}, {6, 3}},   {{300, 4}, {7, 3}}, {{6, 6}, {6, 3}},
};

Bitmap Noise(Size size, std::mt19937& rng) {
  Bitmap src(size.Width, size.Height);
  for (int32_t y = 0; y < src.Height(); ++y)
    for (int32_t x = 0; x < src.Width(); ++x) {
      // Extremes are common in real pictures and where overflow shows.
      const auto v = [&] {
        return static_cast<uint8_t>(rng() % 3 == 0 ? (rng() & 1) * 255 : rng());
      };
      src.SetPixel(x, y, Bgr{v(), v(), v()});
    }
  return src;
}

TEST(Resample, AgreesWithTheReference) {
  std::mt19937 rng(7);
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    const Bitmap src = Noise(c.from, rng);
    const auto got = Resample(src, c.to.Width, c.to.Height);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->GetSize(), c.to);
    // The fast path rounds once between its two passes.
    EXPECT_LE(LargestDifference(*got, Reference(src, c.to.Width, c.to.Height)), 1);
  }
}

// Every vector path must give exactly the plain loops' bytes: one to four
// taps a pixel and beyond, a single source row, widths where the vector
// loops hand the last pixels of a row on (AVX2 to SSE2 to plain), and the
// usual photo ratio.
TEST(Resample, VectorPathEqualsScalar) {
  const Case cases[] = {
      {{7, 5}, {6, 4}},       {{9, 9}, {4, 4}},       {{13, 3}, {4, 2}},   {{3, 2}, {8, 7}},
      {{2, 2}, {1, 1}},       {{1, 6}, {1, 4}},       {{6, 1}, {5, 1}},    {{300, 4}, {7, 3}},
      {{37, 17}, {37, 5}},    {{37, 17}, {20, 17}},   {{18, 40}, {6, 11}}, {{2000, 4}, {1440, 3}},
      {{1001, 3}, {1000, 2}}, {{640, 5}, {1920, 13}},
  };
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    const Bitmap src = Noise(c.from, rng);
    const auto plain = ResampleScalar(src, c.to.Width, c.to.Height);
    ASSERT_TRUE(plain);
    for (const PixelPath path : {PixelPath::Sse2, PixelPath::Avx2}) {
      if (!PixelPathAvailable(path)) continue;
      const auto fast = Resample(src, c.to.Width, c.to.Height, path);
      ASSERT_TRUE(fast);
      EXPECT_EQ(*fast, *plain) << "path " << static_cast<int>(path);
    }
  }
}

TEST(Resample, KeepsPlainColoursExact) {
  for (const Case& c : kCases)
    for (const Bgr colour : {Bgr{255, 255, 255}, Bgr{0, 0, 0}, Bgr{1, 128, 254}}) {
      Bitmap src(c.from.Width, c.from.Height);
      src.Fill(colour);
      Bitmap want(c.to.Width, c.to.Height);
      want.Fill(colour);
      const auto got = Resample(src, c.to.Width, c.to.Height);
      ASSERT_TRUE(got);
      EXPECT_EQ(*got, want) << c.from << " to " << c.to;
    }
}

TEST(Resample, RefusesEmptyAndOversizedResults) {
  Bitmap src(4, 4);
  EXPECT_FALSE(Resample(Bitmap(), 2, 2));
  EXPECT_FALSE(Resample(src, 0, 2));
  EXPECT_FALSE(Resample(src, 2, -1));
  EXPECT_FALSE(Resample(src, 100000, 100000));
}

// The source fed row by row gives the bytes of the plain loops over the
// whole source, on every path: shrinking by whole, odd and photo ratios
// (several source rows a destination row, rows shared by two), one axis
// only, the same size, enlarging (source rows reused by many destination
// rows), a single row or column, odd widths where the vector loops hand
// over, and ratios beyond the four-tap loop.
TEST(RowResampler, EqualsTheWholeSourceResampled) {
  const Case cases[] = {
      {{7, 5}, {3, 2}},     {{9, 9}, {4, 4}},    {{13, 3}, {4, 2}},      {{37, 17}, {37, 5}},
      {{37, 17}, {20, 17}}, {{18, 40}, {6, 11}}, {{2000, 9}, {1440, 6}}, {{1001, 7}, {1000, 5}},
      {{6, 6}, {6, 6}},     {{3, 2}, {8, 7}},    {{9, 2}, {4, 5}},       {{1, 9}, {1, 4}},
      {{9, 1}, {4, 1}},     {{1, 1}, {1, 1}},    {{50, 1}, {1, 1}},      {{1, 50}, {1, 1}},
      {{300, 40}, {7, 3}},  {{5, 300}, {3, 7}},  {{41, 333}, {17, 100}},
  };
  std::mt19937 rng(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    const Bitmap src = Noise(c.from, rng);
    const auto whole = ResampleScalar(src, c.to.Width, c.to.Height);
    ASSERT_TRUE(whole);
    for (const PixelPath path : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2}) {
      if (!PixelPathAvailable(path)) continue;
      auto rows = RowResampler::Create(c.from, c.to.Width, c.to.Height, path);
      ASSERT_TRUE(rows);
      // Each row from a buffer of its own that is overwritten afterwards:
      // the resampler must keep what it still needs.
      std::vector<uint8_t> line(static_cast<size_t>(c.from.Width) * 3);
      for (int32_t y = 0; y < src.Height(); ++y) {
        std::memcpy(line.data(), src.Row(y), line.size());
        rows->Push(line.data());
        std::fill(line.begin(), line.end(), uint8_t{0x5A});
      }
      const auto got = rows->Take();
      ASSERT_TRUE(got);
      EXPECT_EQ(*got, *whole) << "path " << static_cast<int>(path);
    }
  }
}

TEST(RowResampler, GivesNothingUntilEveryRowCame) {
  auto rows = RowResampler::Create({4, 6}, 2, 3);
  ASSERT_TRUE(rows);
  const std::vector<uint8_t> line(12, 200);
  for (int i = 0; i < 5; ++i) rows->Push(line.data());
  EXPECT_FALSE(rows->Take());

  EXPECT_FALSE(RowResampler::Create({0, 4}, 2, 2));
  EXPECT_FALSE(RowResampler::Create({4, 4}, 0, 2));
  EXPECT_FALSE(RowResampler::Create({4, 4}, 100000, 100000));
}

}  // namespace
}  // namespace orbel
