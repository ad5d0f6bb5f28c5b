// The 65 region-shaped styles against plain statements of their rules
// (region_reference.h): the deterministic ones pixel for pixel at every
// position on tiny and odd frames, the random ones replayed from a seed, plus
// the properties a viewer relies on (where the rules guarantee them).
#include "pictureshow/compositor/region_styles.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/random.h"
#include "pictureshow/compositor/frame_quantities.h"
#include "pictureshow/compositor/region_builders.h"
#include "pictureshow/compositor/region_reference.h"

namespace orbel {
namespace {

using test::Mask;

const Size kSizes[] = {{1, 1},   {2, 3},    {3, 2},    {7, 5}, {5, 7},
                       {10, 10}, {101, 37}, {37, 101}, {0, 4}, {6, 0}};
// The step only sets the stripes' snap distance; cycling it with the
// position covers no snap, small snaps and snaps wider than the frame.
const uint16_t kSteps[] = {1, 2, 5, 13, 40, 100};

std::vector<int> RegionStyles() {
  std::vector<int> styles;
  for (int s = 58; s <= 117; ++s) styles.push_back(s);
  for (int s = 123; s <= 127; ++s) styles.push_back(s);
  return styles;
}

// What every region must be: a valid banded region inside the frame.
void ExpectWellFormed(const std::optional<Region>& region, Size size, const std::string& where) {
  if (!region) return;
  EXPECT_TRUE(region->SelfCheck()) << where;
  if (region->IsEmpty()) return;
  const Rect b = region->Bounds();
  EXPECT_TRUE(b.Left >= 0 && b.Top >= 0 && b.Right <= size.Width && b.Bottom <= size.Height)
      << where << " bounds " << b;
}

std::string Where(int style, Size size, int progress, uint16_t step) {
  std::ostringstream os;
  os << "style " << style << " on " << size << " at Progress " << progress << " Step " << step;
  return os.str();
}

TEST(RegionStyles, DeterministicStylesMatchTheirRulesEverywhere) {
  for (const int style : RegionStyles()) {
    if (!test::IsDeterministicRegionStyle(style)) continue;
    for (const Size size : kSizes)
      for (int p = 0; p <= 100; ++p) {
        const uint16_t step = kSteps[p % std::size(kSteps)];
        const FrameQuantities q =
            ComputeFrameQuantities(size.Width, size.Height, static_cast<uint8_t>(p), step);
        const std::optional<Region> region = BuildRegionStyle(static_cast<TShowStyle>(style), q);
        const std::string where = Where(style, size, p, step);
        ExpectWellFormed(region, size, where);
        const std::string diff = test::FirstDifference(Mask::Of(region, size.Width, size.Height),
                                                       test::ReferenceDeterministic(style, q));
        ASSERT_EQ(diff, "") << where;
      }
  }
}

// The random styles replayed: the same seed must give exactly the rule's
// rectangles, and the generator must be left where the rule leaves it (a
// skipped or extra draw shifts everything drawn after the frame).
TEST(RegionStyles, RandomStylesReplayTheirRulesFromASeed) {
  const uint32_t seeds[] = {1, 0xC0FFEE, 987654321};
  for (const int style : RegionStyles()) {
    if (!test::IsRandomRegionStyle(style)) continue;
    for (const Size size : kSizes)
      for (int p = 0; p <= 100; p += 7)
        for (const uint32_t seed : seeds) {
          const FrameQuantities q =
              ComputeFrameQuantities(size.Width, size.Height, static_cast<uint8_t>(p), 4);
          const std::string where = Where(style, size, p, 4) + " seed " + std::to_string(seed);
          ProcessRandom::Seed(seed);
          const std::optional<Region> region = BuildRegionStyle(static_cast<TShowStyle>(style), q);
          const uint32_t after = ProcessRandom::State();
          ProcessRandom::Seed(seed);
          const Mask reference =
              test::Paint(test::ReplayRandomStyle(style, q, p), size.Width, size.Height);
          ASSERT_EQ(after, ProcessRandom::State()) << where << ": wrong number of draws";
          ExpectWellFormed(region, size, where);
          ASSERT_EQ(test::FirstDifference(Mask::Of(region, size.Width, size.Height), reference), "")
              << where;
        }
  }
}

TEST(RegionStyles, OtherStyleNumbersBuildNoRegion) {
  const FrameQuantities q = ComputeFrameQuantities(40, 30, 50, 4);
  for (int style = 0; style <= 255; ++style) {
    const bool region = (style >= 58 && style <= 117) || (style >= 123 && style <= 127);
    if (region) continue;
    EXPECT_FALSE(BuildRegionStyle(static_cast<TShowStyle>(style), q)) << "style " << style;
  }
}

// At the end of the transition the jitter and the eroded zone are gone and
// every grid point of the dissolve is taken, so the region is the whole
// frame. (The bands from both edges inward, modes 4, leave the middle column
// or row of an odd frame; the compositor draws the whole picture at 100
// anyway, so those are not held to it.)
TEST(RegionStyles, RandomStylesCoverTheFrameAtTheEnd) {
  const int whole[] = {65,  66,  67,  76,  77,  78,  100, 101, 102, 103,
                       104, 105, 106, 107, 108, 123, 124, 125, 126, 127};
  for (const Size size : {Size{7, 5}, Size{101, 37}, Size{37, 101}, Size{640, 480}})
    for (const int style : whole) {
      ProcessRandom::Seed(7);
      const FrameQuantities q = ComputeFrameQuantities(size.Width, size.Height, 100, 4);
      const std::optional<Region> region = BuildRegionStyle(static_cast<TShowStyle>(style), q);
      ASSERT_TRUE(region) << "style " << style << " on " << size;
      EXPECT_EQ(*region, Region::FromRect(Rect::FromSize(size)))
          << "style " << style << " on " << size;
    }
}

// Fresh random numbers every frame, yet the new picture must visibly
// advance: with a fixed seed each random style covers more of the frame at
// every quarter of the way (a small frame may be full before the end).
TEST(RegionStyles, RandomStylesCoverMoreAsTheTransitionAdvances) {
  for (const int style : RegionStyles()) {
    if (!test::IsRandomRegionStyle(style)) continue;
    for (const Size size : {Size{101, 37}, Size{37, 101}, Size{640, 480}}) {
      ProcessRandom::Seed(11);
      int64_t previous = -1;
      for (int p = 0; p <= 100; p += 25) {
        const std::optional<Region> r = BuildRegionStyle(
            static_cast<TShowStyle>(style),
            ComputeFrameQuantities(size.Width, size.Height, static_cast<uint8_t>(p), 4));
        const int64_t area = r ? r->Area() : 0;
        const bool full = area == int64_t{size.Width} * size.Height;
        EXPECT_TRUE(area > previous || full)
            << Where(style, size, p, 4) << ": " << area << " pixels after " << previous;
        previous = area;
      }
    }
  }
}

TEST(RegionStyles, DissolveIsNoneAtTheStartAndCoarserAndDenserLater) {
  ProcessRandom::Seed(3);
  EXPECT_FALSE(DissolveRegion(1024, 768, 0));
  // On 1024 x 768 at 50 the pitch is 768 / 50 + 5 = 20: squares are 40
  // pixels wide and start on multiples of 20 (less 20).
  const std::optional<Region> half = DissolveRegion(1024, 768, 50);
  ASSERT_TRUE(half);
  half->ForEachRect([](const Rect& r) {
    EXPECT_EQ(r.Top % 20, 0) << r;
    EXPECT_TRUE(r.Bottom % 20 == 0 || r.Bottom == 768) << r;
  });
  int64_t previous = -1;
  for (const uint8_t p : {10, 25, 50, 75}) {
    const std::optional<Region> r = DissolveRegion(640, 480, p);
    const int64_t area = r ? r->Area() : 0;
    EXPECT_GT(area, previous) << "Progress " << int{p};
    previous = area;
  }
}

// The eroded front on W = 1024: E = 102, s = 5, K = 20 blocks, T = 15. The
// block right at the front is always there; nothing lies beyond K blocks.
TEST(RegionStyles, ErodedFrontKeepsItsNearestBlockAndItsDepth) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    ProcessRandom::Seed(seed);
    const int32_t xLen = 400;
    const std::optional<Region> fromRight = ErodedEdgeRegion(xLen, 0, 1024, 768, 1, 0);
    const std::optional<Region> fromLeft = ErodedEdgeRegion(xLen, 0, 1024, 768, 2, 0);
    ASSERT_TRUE(fromRight && fromLeft);
    const Region nearRight = Region::FromRect({1024 - xLen - 5, 0, 1024, 768});
    const Region nearLeft = Region::FromRect({0, 0, xLen + 5, 768});
    EXPECT_EQ(fromRight->Intersected(nearRight), nearRight) << "seed " << seed;
    EXPECT_EQ(fromLeft->Intersected(nearLeft), nearLeft) << "seed " << seed;
    const Rect right = fromRight->Bounds(), left = fromLeft->Bounds();
    EXPECT_GE(right.Left, 1024 - xLen - 20 * 5);
    EXPECT_LE(left.Right, xLen + 20 * 5);
  }
}

// Named positions of the stripes on an 800-pixel-wide frame.
TEST(RegionStyles, StripesSnapAndSecondHalfOnAWideFrame) {
  auto rowSpans = [](const std::optional<Region>& r, int32_t y) {
    return r ? r->Intersected(Region::FromRect({0, y, 800, y + 1})) : Region();
  };
  auto row = [](int32_t l, int32_t r, int32_t y) { return Region::FromRect({l, y, r, y + 1}); };
  // Step 4: N = 36. At 48, XLen = 768 and 768 + 36 > 800: the first set is
  // drawn full width; the second has not begun.
  FrameQuantities q = ComputeFrameQuantities(800, 600, 48, 4);
  ASSERT_EQ(q.N, 36);
  std::optional<Region> r = BuildRegionStyle(60, q);
  EXPECT_EQ(rowSpans(r, 2), row(0, 800, 2));
  EXPECT_TRUE(rowSpans(r, 7).IsEmpty());
  // At 52, XLen = 832: the second set grows by 32 from the right.
  r = BuildRegionStyle(60, ComputeFrameQuantities(800, 600, 52, 4));
  EXPECT_EQ(rowSpans(r, 7), row(768, 800, 7));
  // The comb at 50: even stripes from the right, odd ones from the left.
  r = BuildRegionStyle(64, ComputeFrameQuantities(800, 600, 50, 4));
  EXPECT_EQ(rowSpans(r, 12), row(400, 800, 12));
  EXPECT_EQ(rowSpans(r, 17), row(0, 400, 17));
}

TEST(StripeIntersectionRegion, EqualsIntersectingTheTwoWeaves) {
  // Every mode of both passes of both weaves (0 skips a pass), lengths from
  // below zero to beyond twice the frame, snaps, sizes off the ten-pixel
  // pitch: the rows built directly are the intersection of the regions.
  for (uint32_t seed = 1; seed <= 4000; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const auto pick = [&rng](int32_t lo, int32_t hi) {
      return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
    };
    const int32_t w = pick(0, 47), h = pick(0, 43);
    const int32_t xLen = pick(-3, 2 * w + 3), yLen = pick(-3, 2 * h + 3), snap = pick(0, 12);
    const int32_t modes[4] = {pick(0, 5), pick(0, 5), pick(0, 5), pick(0, 5)};
    const std::optional<Region> a = StripeRegion(xLen, yLen, w, h, snap, modes[0], modes[1]);
    const std::optional<Region> b = StripeRegion(xLen, yLen, w, h, snap, modes[2], modes[3]);
    std::optional<Region> want;
    if (a && b && !a->Intersected(*b).IsEmpty()) want = a->Intersected(*b);
    const std::optional<Region> got =
        StripeIntersectionRegion(xLen, yLen, w, h, snap, modes[0], modes[1], modes[2], modes[3]);
    ASSERT_EQ(got.has_value(), want.has_value());
    if (!got) continue;
    ASSERT_TRUE(got->SelfCheck());
    ASSERT_EQ(*got, *want) << w << 'x' << h << " len " << xLen << ',' << yLen << " snap " << snap
                           << " modes " << modes[0] << modes[1] << modes[2] << modes[3];
  }
}

TEST(RegionStyles, ShrinkingBoxHidesTheWholeFrameAtTheStart) {
  for (const Size size : {Size{1024, 768}, Size{7, 5}, Size{37, 101}}) {
    const std::optional<Region> r =
        BuildRegionStyle(85, ComputeFrameQuantities(size.Width, size.Height, 0, 4));
    EXPECT_TRUE(!r || r->IsEmpty()) << size;
  }
}

// Outside input never reaches these, but quantities the compositor would not
// make (zero or negative sizes, extents far beyond the frame) must still give
// a sound answer quickly.
TEST(RegionStyles, OddQuantitiesAreHandled) {
  FrameQuantities q;
  for (const int style : RegionStyles()) {
    q = FrameQuantities{};
    EXPECT_FALSE(BuildRegionStyle(static_cast<TShowStyle>(style), q)) << style;
    q = ComputeFrameQuantities(30, 20, 100, 100);
    q.dx = q.dy = INT32_MAX / 2;
    q.N = INT32_MAX;
    ExpectWellFormed(BuildRegionStyle(static_cast<TShowStyle>(style), q), {30, 20},
                     "style " + std::to_string(style) + " with huge extents");
    q.dx = q.dy = -1000;
    ExpectWellFormed(BuildRegionStyle(static_cast<TShowStyle>(style), q), {30, 20},
                     "style " + std::to_string(style) + " with negative extents");
  }
}

}  // namespace
}  // namespace orbel
