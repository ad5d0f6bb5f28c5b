// Region set operations against a plain per-pixel model on seeded random
// rectangle sets. Every case prints its seed, so a failure replays alone.
#include "raster/region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster_fixtures.h"

namespace orbel {
namespace {

using testing::RandomRect;
using testing::Uniform;

// The plain model: a boolean per pixel of a window that contains every
// coordinate the tests use.
constexpr int32_t kLo = -6, kHi = 26;
struct PixelSet {
  std::vector<char> in = std::vector<char>((kHi - kLo) * (kHi - kLo), 0);
  char& at(int32_t x, int32_t y) { return in[(y - kLo) * (kHi - kLo) + (x - kLo)]; }
  bool at(int32_t x, int32_t y) const { return in[(y - kLo) * (kHi - kLo) + (x - kLo)]; }
};

PixelSet Model(const std::vector<Rect>& rects) {
  PixelSet s;
  for (const Rect& r : rects)
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x) s.at(x, y) = true;
  return s;
}

template <class Op>
PixelSet Apply(const PixelSet& a, const PixelSet& b, Op op) {
  PixelSet s;
  for (size_t i = 0; i < s.in.size(); ++i) s.in[i] = op(a.in[i], b.in[i]);
  return s;
}

// Checks the invariant and then membership, area and bounds against the model.
void ExpectSame(const Region& r, const PixelSet& m, const std::string& what) {
  ASSERT_TRUE(r.SelfCheck()) << what;
  int64_t area = 0;
  Rect box{kHi, kHi, kLo, kLo};
  for (int32_t y = kLo; y < kHi; ++y)
    for (int32_t x = kLo; x < kHi; ++x) {
      ASSERT_EQ(r.Contains({x, y}), m.at(x, y) != 0) << what << " at " << Point{x, y};
      if (!m.at(x, y)) continue;
      ++area;
      box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
             std::max(box.Bottom, y + 1)};
    }
  EXPECT_EQ(r.Area(), area) << what;
  EXPECT_EQ(r.IsEmpty(), area == 0) << what;
  if (area > 0) {
    EXPECT_EQ(r.Bounds(), box) << what;
  }
}

std::vector<Rect> RandomRects(std::mt19937& rng) {
  std::vector<Rect> rects(static_cast<size_t>(Uniform(rng, 0, 12)));
  for (Rect& r : rects) r = RandomRect(rng, -4, 24);
  return rects;
}

TEST(Region, SetOperationsMatchPerPixelModel) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::vector<Rect> ra = RandomRects(rng), rb = RandomRects(rng);
    const Region a = Region::FromRects(ra), b = Region::FromRects(rb);
    const PixelSet ma = Model(ra), mb = Model(rb);
    ExpectSame(a, ma, "FromRects");
    ExpectSame(a.United(b), Apply(ma, mb, [](bool x, bool y) { return x || y; }), "United");
    ExpectSame(a.Intersected(b), Apply(ma, mb, [](bool x, bool y) { return x && y; }),
               "Intersected");
    ExpectSame(a.Xored(b), Apply(ma, mb, [](bool x, bool y) { return x != y; }), "Xored");
    ExpectSame(a.Subtracted(b), Apply(ma, mb, [](bool x, bool y) { return x && !y; }),
               "Subtracted");
    if (HasFatalFailure()) return;
  }
}

// One set has one representation: however a set is built, the regions are
// equal, so == is set equality.
TEST(Region, RepresentationIsCanonical) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::vector<Rect> rects = RandomRects(rng);
    Region pairwise;
    for (const Rect& r : rects) pairwise = pairwise.United(Region::FromRect(r));
    std::vector<Rect> reversed(rects.rbegin(), rects.rend());
    EXPECT_EQ(Region::FromRects(rects), pairwise);
    EXPECT_EQ(Region::FromRects(reversed), pairwise);
    // A xor A is empty, and (A xor B) xor B is A again.
    const Region b = Region::FromRects(RandomRects(rng));
    EXPECT_TRUE(pairwise.Xored(pairwise).IsEmpty());
    EXPECT_EQ(pairwise.Xored(b).Xored(b), pairwise);
  }
}

// Rectangles spread over far more rows than there are rectangles take the
// comparison-sorting path of the build; it must give the same set.
TEST(Region, FarApartRowsBuildTheSame) {
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::vector<Rect> rects;
    for (int i = Uniform(rng, 1, 10); i > 0; --i) {
      const int32_t top = Uniform(rng, -100000000, 100000000), left = Uniform(rng, -50, 50);
      rects.push_back({left, top, left + Uniform(rng, 0, 30), top + Uniform(rng, 0, 50000)});
      rects.push_back({left + 3, top + 7, left + 9, top + 9});  // overlapping neighbour
    }
    Region pairwise;
    for (const Rect& r : rects) pairwise = pairwise.United(Region::FromRect(r));
    const Region swept = Region::FromRects(rects);
    EXPECT_TRUE(swept.SelfCheck());
    EXPECT_EQ(swept, pairwise);
  }
}

TEST(Region, TouchingPiecesMerge) {
  // Side by side, stacked, and a 2x2 grid of unit squares all become one box.
  const Rect grid[] = {{0, 0, 1, 1}, {1, 0, 2, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}};
  const Region r = Region::FromRects(grid);
  EXPECT_EQ(r, Region::FromRect({0, 0, 2, 2}));
  EXPECT_EQ(r.Bands().size(), 1u);
  // Empty and inverted rectangles add nothing.
  const Rect nothing[] = {{3, 3, 3, 9}, {5, 5, 2, 8}, {0, 4, 4, 4}};
  EXPECT_TRUE(Region::FromRects(nothing).IsEmpty());
}

TEST(Region, OffsettedMovesEveryPixel) {
  std::mt19937 rng(7);
  for (int i = 0; i < 50; ++i) {
    const std::vector<Rect> rects = RandomRects(rng);
    const int32_t dx = Uniform(rng, -3, 3), dy = Uniform(rng, -3, 3);
    std::vector<Rect> moved;
    for (const Rect& r : rects) moved.push_back(r.Offsetted(dx, dy));
    EXPECT_EQ(Region::FromRects(rects).Offsetted(dx, dy), Region::FromRects(moved));
  }
  // Far shifts saturate instead of wrapping around.
  const Region r = Region::FromRect({0, 0, 4, 4}).Offsetted(INT32_MAX, 0);
  EXPECT_TRUE(r.SelfCheck());
  EXPECT_FALSE(r.Contains({0, 0}));
}

// The dissolve builds from tens of thousands of cells; the build is one
// sweep and the result exact.
TEST(Region, ManyCellsBuildExactly) {
  std::mt19937 rng(3);
  std::vector<Rect> cells;
  int64_t area = 0;
  for (int32_t y = 0; y < 300; y += 3)
    for (int32_t x = 0; x < 400; x += 4)
      if (rng() & 1) {
        cells.push_back(Rect::FromXYWH(x, y, 4, 3));
        area += 12;
      }
  const Region r = Region::FromRects(cells);
  EXPECT_TRUE(r.SelfCheck());
  EXPECT_EQ(r.Area(), area);
  for (const Rect& c : cells)
    EXPECT_TRUE(r.Contains({c.Left, c.Top}) && r.Contains({c.Right - 1, c.Bottom - 1}));
}

}  // namespace
}  // namespace orbel
