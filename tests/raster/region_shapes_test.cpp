// Rounded-rectangle and polygon regions against per-pixel references of
// their pixel rule (a pixel belongs when its centre does), in exact integer
// arithmetic on doubled coordinates.
#include "raster/region_shapes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster_fixtures.h"

namespace orbel {
namespace {

using testing::PolygonRegion;
using testing::RoundRectRegion;
using testing::Uniform;

const Rect kWindow{-8, -8, 40, 40};

template <class In>
void ExpectRegionIs(const Region& r, In inside, const Rect& window, const std::string& what) {
  ASSERT_TRUE(r.SelfCheck()) << what;
  for (int32_t y = window.Top; y < window.Bottom; ++y)
    for (int32_t x = window.Left; x < window.Right; ++x)
      ASSERT_EQ(r.Contains({x, y}), inside(x, y)) << what << " at " << Point{x, y};
}

// Centre (2x+1, 2y+1) against the corner ellipses, semi-axes ew and eh in
// doubled units.
bool InRoundRect(const Rect& r, int64_t ew, int64_t eh, int32_t x, int32_t y) {
  if (!r.Contains({x, y})) return false;
  ew = std::clamp<int64_t>(ew, 0, r.Width());
  eh = std::clamp<int64_t>(eh, 0, r.Height());
  if (ew == 0 || eh == 0) return true;
  const int64_t X = 2 * x + 1, Y = 2 * y + 1;
  const int64_t u = std::max<int64_t>({2 * r.Left + ew - X, X - (2 * r.Right - ew), 0});
  const int64_t v = std::max<int64_t>({2 * r.Top + eh - Y, Y - (2 * r.Bottom - eh), 0});
  return u * u * eh * eh + v * v * ew * ew <= ew * ew * eh * eh;
}

TEST(RoundRectRegion, MatchesCentreRule) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const Rect r{Uniform(rng, -6, 20), Uniform(rng, -6, 20), Uniform(rng, -6, 38),
                 Uniform(rng, -6, 38)};
    const int32_t ew = Uniform(rng, -2, 50), eh = Uniform(rng, -2, 50);
    ExpectRegionIs(
        RoundRectRegion(r, ew, eh, kWindow),
        [&](int32_t x, int32_t y) { return InRoundRect(r, ew, eh, x, y); }, kWindow, "round rect");
    if (HasFatalFailure()) return;
  }
}

TEST(RoundRectRegion, PlatformRules) {
  const Rect r{2, 3, 15, 12};
  // No ellipse: exactly the rectangle, right and bottom exclusive.
  EXPECT_EQ(RoundRectRegion(r, 0, 7, kWindow), Region::FromRect(r));
  // An ellipse larger than the rectangle is limited to its width and height.
  EXPECT_EQ(RoundRectRegion(r, 400, 900, kWindow), RoundRectRegion(r, 13, 9, kWindow));
  // A square with a full ellipse is a disc, symmetric in both axes and diagonals.
  const Region disc = RoundRectRegion({0, 0, 11, 11}, 99, 99, kWindow);
  for (int32_t y = 0; y < 11; ++y)
    for (int32_t x = 0; x < 11; ++x) {
      EXPECT_EQ(disc.Contains({x, y}), disc.Contains({10 - x, y}));
      EXPECT_EQ(disc.Contains({x, y}), disc.Contains({y, x}));
    }
  EXPECT_FALSE(disc.Contains({0, 0}));
  EXPECT_TRUE(disc.Contains({5, 0}) && disc.Contains({0, 5}) && disc.Contains({5, 5}));
  // The clip cuts, and huge coordinates neither overflow nor stall.
  EXPECT_EQ(RoundRectRegion(r, 6, 6, {0, 0, 8, 8}),
            RoundRectRegion(r, 6, 6, kWindow).Intersected(Region::FromRect({0, 0, 8, 8})));
  const Region huge = RoundRectRegion({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, INT32_MAX,
                                      INT32_MAX, {0, 0, 64, 64});
  EXPECT_TRUE(huge.SelfCheck());
  EXPECT_EQ(huge, Region::FromRect({0, 0, 64, 64}));
  EXPECT_TRUE(RoundRectRegion({5, 5, 2, 9}, 3, 3, kWindow).IsEmpty());
}

// Non-zero winding at the centre; a centre exactly on an edge counts as past
// that edge (the left end of a span is in, the right end out).
bool InPolygon(const std::vector<Point>& p, int32_t x, int32_t y) {
  int winding = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Point a = p[i], b = p[(i + 1) % p.size()];
    int dir = 1;
    if (a.Y > b.Y) {
      std::swap(a, b);
      dir = -1;
    }
    if (!(a.Y <= y && y < b.Y)) continue;
    const int64_t dy = b.Y - a.Y;
    // crossing x <= x + 0.5, doubled and multiplied by dy > 0
    if (2 * int64_t{a.X} * dy + (2 * int64_t{y} + 1 - 2 * a.Y) * (b.X - a.X) <=
        (2 * int64_t{x} + 1) * dy)
      winding += dir;
  }
  return winding != 0;
}

TEST(PolygonRegion, MatchesWindingRule) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::vector<Point> pts(static_cast<size_t>(Uniform(rng, 3, 8)));
    for (Point& p : pts) p = {Uniform(rng, -5, 35), Uniform(rng, -5, 35)};
    ExpectRegionIs(
        PolygonRegion(pts, kWindow), [&](int32_t x, int32_t y) { return InPolygon(pts, x, y); },
        kWindow, "polygon");
    if (HasFatalFailure()) return;
  }
}

TEST(PolygonRegion, EdgesAndDegenerateShapes) {
  // Two triangles sharing a diagonal tile their square: no pixel twice, none missed.
  const std::vector<Point> upper{{0, 0}, {17, 0}, {17, 11}}, lower{{0, 0}, {17, 11}, {0, 11}};
  const Region a = PolygonRegion(upper, kWindow), b = PolygonRegion(lower, kWindow);
  EXPECT_TRUE(a.Intersected(b).IsEmpty());
  EXPECT_EQ(a.United(b), Region::FromRect({0, 0, 17, 11}));
  // An axis-aligned polygon is exactly its rectangle, whichever way round.
  const std::vector<Point> box{{3, 4}, {3, 9}, {8, 9}, {8, 4}};
  EXPECT_EQ(PolygonRegion(box, kWindow), Region::FromRect({3, 4, 8, 9}));
  // A pentagram's centre winds twice and is filled (non-zero rule).
  const std::vector<Point> star{{15, 0}, {24, 29}, {0, 11}, {30, 11}, {6, 29}};
  EXPECT_TRUE(PolygonRegion(star, kWindow).Contains({15, 15}));
  // Fewer than three points, or no area, give nothing.
  const std::vector<Point> two{{0, 0}, {9, 9}}, line{{0, 0}, {5, 5}, {10, 10}};
  EXPECT_TRUE(PolygonRegion(two, kWindow).IsEmpty());
  EXPECT_TRUE(PolygonRegion(line, kWindow).IsEmpty());
  // Coordinates far outside are clamped, not overflowed.
  const std::vector<Point> wide{{INT32_MIN, INT32_MIN},
                                {INT32_MAX, INT32_MIN},
                                {INT32_MAX, INT32_MAX},
                                {INT32_MIN, INT32_MAX}};
  EXPECT_EQ(PolygonRegion(wide, {0, 0, 9, 9}), Region::FromRect({0, 0, 9, 9}));
}

}  // namespace
}  // namespace orbel
