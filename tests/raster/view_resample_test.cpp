/*
 * Tests ResampleView, which draws a fractional view of a source bitmap into an integer rectangle
 * of a destination bitmap on each available pixel path. The plain path serves as the reference.
 * Each case first checks that the plain path writes nothing outside the rectangle clipped to the
 * destination, then requires every path to produce the plain path's bytes. Further tests check an
 * exact copy at the same size, a 2x2 blend worked out by hand, and that invalid or non-finite
 * views and empty or outside rectangles leave the destination untouched.
 */
#include "raster/view_resample.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "raster/bitmap.h"
#include "raster/pixel_path.h"
#include "raster_fixtures.h"

namespace orbel {
namespace {

using testing::NoisePicture;

// Keeps, in the order plain, SSE2, AVX2, only the paths PixelPathAvailable reports, so a machine
// without a vector unit skips that path instead of failing.
std::vector<PixelPath> AvailablePaths() {
  std::vector<PixelPath> paths;
  for (const PixelPath path : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2})
    if (PixelPathAvailable(path)) paths.push_back(path);
  return paths;
}

// Names for SCOPED_TRACE and failure messages; "?" is returned for any value outside the three
// enumerators, which the switch lets fall through.
const char* PathName(PixelPath path) {
  switch (path) {
    case PixelPath::Plain: return "plain";
    case PixelPath::Sse2: return "SSE2";
    case PixelPath::Avx2: return "AVX2";
  }
  return "?";
}

// View is in source pixels as x, y, width, height and may be fractional or reach past the source;
// To is left, top, right, bottom in the destination and may reach outside Dest, whose size is
// given separately.
struct ViewCase {
  std::string Name;
  Size Source;
  RectF View;
  Size Dest;
  Rect To;
};

// Odd widths throughout, so rows carry padding; the wide cases run many
// eight-pixel blocks of the AVX2 pass and its tail.
const ViewCase kCases[] = {
    {"whole view at size", {37, 23}, {0, 0, 37, 23}, {37, 23}, {0, 0, 37, 23}},
    {"whole view, wide", {203, 61}, {0, 0, 203, 61}, {203, 61}, {0, 0, 203, 61}},
    {"shifted by fractions", {37, 23}, {0.3, 0.7, 36, 22}, {37, 23}, {0, 0, 37, 23}},
    {"magnified, wide", {203, 61}, {10.4, 3.3, 150.2, 45.1}, {203, 61}, {0, 0, 203, 61}},
    {"magnified twice", {203, 61}, {50.25, 15.5, 101.5, 30.5}, {203, 61}, {0, 0, 203, 61}},
    {"long rows", {601, 9}, {20.3, 1.2, 530.5, 6.1}, {601, 9}, {0, 0, 601, 9}},
    {"rows kept, columns magnified", {203, 61}, {7.5, 0, 120, 61}, {203, 61}, {0, 0, 203, 61}},
    {"columns kept, rows magnified", {203, 61}, {0, 5.5, 203, 40}, {203, 61}, {0, 0, 203, 61}},
    {"1x1 source", {1, 1}, {0, 0, 1, 1}, {13, 5}, {0, 0, 13, 5}},
    {"one-row source", {9, 1}, {0.5, 0, 6, 1}, {21, 4}, {0, 0, 21, 4}},
    {"one-column source", {1, 9}, {0, 1.25, 1, 5}, {3, 17}, {0, 0, 3, 17}},
    {"into a rectangle inside dst", {203, 61}, {3.5, 2.5, 170, 50}, {211, 70}, {5, 4, 196, 61}},
    {"eight-pixel blocks ending inside dst",
     {203, 61},
     {3.5, 2.5, 170, 50},
     {211, 70},
     {5, 4, 197, 60}},
    {"whole view into a rectangle", {37, 23}, {0, 0, 37, 23}, {45, 27}, {3, 2, 40, 25}},
    {"rectangle partly outside dst", {101, 41}, {2.2, 1.1, 90, 36}, {97, 37}, {-9, -5, 130, 50}},
    {"rectangle past the right edge", {101, 41}, {0.5, 0.5, 80, 30}, {97, 37}, {20, 3, 120, 40}},
    {"view on the top-left edges", {101, 41}, {0, 0, 64.3, 26.1}, {101, 41}, {0, 0, 101, 41}},
    {"view on the bottom-right edges",
     {101, 41},
     {101 - 64.3, 41 - 26.1, 64.3, 26.1},
     {101, 41},
     {0, 0, 101, 41}},
    {"view past the source", {31, 17}, {-3.5, -2.5, 40, 24}, {45, 29}, {0, 0, 45, 29}},
    {"zoom 50%", {202, 62}, {0, 0, 202, 62}, {101, 31}, {0, 0, 101, 31}},
    {"zoom 50%, shifted", {203, 61}, {0.5, 0.5, 200, 60}, {99, 29}, {0, 0, 99, 29}},
};

TEST(ResampleView, EveryPathGivesThePlainLoopsBytes) {
  for (const ViewCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    const Bitmap src = NoisePicture(c.Source.Width, c.Source.Height, 7);
    // Noise around the rectangle shows any byte written outside it.
    const Bitmap background = NoisePicture(c.Dest.Width, c.Dest.Height, 8);
    // The plain result drawn over a noise background is both the reference for the other paths and
    // the subject of the outside-the-rectangle check below.
    Bitmap plain = background;
    ResampleView(src, c.View, plain, c.To, PixelPath::Plain);
    // Only the part of To inside the destination may change; for example To {-9, -5, 130, 50} on a
    // 97x37 destination clips to the whole bitmap {0, 0, 97, 37}.
    const Rect clip = c.To.Intersected(plain.Bounds());
    for (int32_t y = 0; y < plain.Height(); ++y)
      for (int32_t x = 0; x < plain.Width(); ++x) {
        if (!clip.Contains({x, y})) {
          ASSERT_EQ(plain.Pixel(x, y), background.Pixel(x, y)) << x << "," << y;
        }
      }
    // Each path starts from the same background and is compared to the whole plain bitmap, so
    // bytes outside the clip are checked on every path too.
    for (const PixelPath path : AvailablePaths()) {
      SCOPED_TRACE(PathName(path));
      Bitmap out = background;
      ResampleView(src, c.View, out, c.To, path);
      EXPECT_EQ(out, plain);
    }
  }
}

// A whole view at its own size maps each source pixel onto exactly one destination pixel, so no
// rounding is allowed; drawing at offset 4, 2 inside a larger bitmap also checks placement.
TEST(ResampleView, WholeViewAtSizeCopiesTheSource) {
  for (const Size s : {Size{1, 1}, Size{3, 2}, Size{37, 23}, Size{203, 61}}) {
    const Bitmap src = NoisePicture(s.Width, s.Height, 3);
    for (const PixelPath path : AvailablePaths()) {
      SCOPED_TRACE(PathName(path));
      Bitmap out(s.Width + 4, s.Height + 2);
      ResampleView(src, {0, 0, double(s.Width), double(s.Height)}, out,
                   Rect::FromXYWH(4, 2, s.Width, s.Height), path);
      for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x)
          ASSERT_EQ(out.Pixel(x + 4, y + 2), src.Pixel(x, y)) << s.Width << "x" << s.Height;
    }
  }
}

// A 2x2 source drawn at 4x4: the outer pixels sit on the source pixels'
// centres (clamped at the edges), the inner ones a quarter of the way
// between, rows blended before columns.
TEST(ResampleView, BlendsTwoByTwoByHand) {
  // Grey values, equal in every channel, so each expected pixel is one number.
  Bitmap src(2, 2);
  src.SetPixel(0, 0, {0, 0, 0});
  src.SetPixel(1, 0, {100, 100, 100});
  src.SetPixel(0, 1, {200, 200, 200});
  src.SetPixel(1, 1, {40, 40, 40});
  struct Expected {
    int32_t X, Y;
    uint8_t Value;
  };
  const Expected kExpected[] = {
      {0, 0, 0},
      {3, 0, 100},
      {0, 3, 200},
      {3, 3, 40},
      // Rows at weight 64: 50 and 85, then the columns at 64 and 192.
      {1, 1, 59},
      {2, 1, 76},
      // Rows at weight 192: 150 and 55, then the column at 64.
      {1, 2, 126},
  };
  for (const PixelPath path : AvailablePaths()) {
    SCOPED_TRACE(PathName(path));
    Bitmap out(4, 4);
    ResampleView(src, {0, 0, 2, 2}, out, {0, 0, 4, 4}, path);
    for (const Expected& e : kExpected)
      EXPECT_EQ(out.Pixel(e.X, e.Y), (Bgr{e.Value, e.Value, e.Value})) << e.X << "," << e.Y;
  }
}

TEST(ResampleView, DrawsNothingForNoViewOrNoRectangle) {
  const Bitmap src = NoisePicture(9, 7, 1);
  const Bitmap background = NoisePicture(11, 8, 2);
  // An infinite size and a NaN position must be rejected like empty views rather than turned into
  // coordinates.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Nothing {
    const char* Name;
    RectF View;
    Rect To;
  };
  const Nothing kNothing[] = {
      {"view of no width", {0, 0, 0, 7}, {0, 0, 11, 8}},
      {"view of negative height", {0, 0, 9, -1}, {0, 0, 11, 8}},
      {"view of unbounded size", {0, 0, inf, 7}, {0, 0, 11, 8}},
      {"view at no number", {nan, 0, 9, 7}, {0, 0, 11, 8}},
      {"empty rectangle", {0, 0, 9, 7}, {3, 3, 3, 8}},
      {"rectangle outside dst", {0, 0, 9, 7}, {11, 0, 20, 8}},
  };
  // Every rejected case on every path must leave the destination byte for byte equal to the
  // background.
  for (const Nothing& c : kNothing)
    for (const PixelPath path : AvailablePaths()) {
      Bitmap out = background;
      ResampleView(src, c.View, out, c.To, path);
      EXPECT_EQ(out, background) << c.Name << " " << PathName(path);
    }
  // An empty default-constructed source draws nothing either; this call relies on the default path
  // argument.
  Bitmap out = background;
  ResampleView(Bitmap(), {0, 0, 1, 1}, out, {0, 0, 11, 8});
  EXPECT_EQ(out, background);
}

}  // namespace
}  // namespace orbel
