// The rotation's rounding must give what the library's nearbyint gives for
// every value it can meet: the exact frames of the rotating transitions are
// pinned to that rounding.
#include "raster/nearest_even.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>

namespace orbel {
namespace {

int64_t Library(long double v) { return static_cast<int64_t>(std::nearbyint(v)); }

TEST(NearestEven, EveryHalfAndItsNeighboursAsTheLibraryRounds) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  // Ties go to the even neighbour; one unit of the last place either side of
  // a tie goes to the nearer whole number. Every half up to 2^21 in
  // magnitude, then halves up to the rotation's largest fixed-point values.
  const auto check = [](long double half) {
    for (const long double v :
         {half, std::nextafter(half, 0.0L), std::nextafter(half, 2 * half + (half < 0 ? -1 : 1))}) {
      ASSERT_EQ(NearestEven(v), Library(v)) << static_cast<double>(v);
      ASSERT_EQ(NearestEven(-v), Library(-v)) << static_cast<double>(-v);
    }
  };
  for (int64_t k = 0; k <= (int64_t{1} << 21); ++k) check(static_cast<long double>(k) + 0.5L);
  for (int e = 22; e <= 61; ++e)
    for (int64_t k : {int64_t{0}, int64_t{1}, int64_t{12345}})
      check(std::ldexp(1.0L, e) + static_cast<long double>(k) + 0.5L);
  EXPECT_EQ(NearestEven(2.5L), 2);
  EXPECT_EQ(NearestEven(3.5L), 4);
  EXPECT_EQ(NearestEven(-2.5L), -2);
}

TEST(NearestEven, TheRotationsProductsAsTheLibraryRounds) {
  // Seeded: the pixel mapping u cos a - v sin a at every scale the fast form
  // meets, and the same scaled by 2^32 as its fixed-point anchors are.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> angle(-4, 4);
    std::uniform_int_distribution<int32_t> coord(-5000, 5000);
    for (int i = 0; i < 20000; ++i) {
      const long double a = angle(rng);
      const long double c = std::cos(a), s = std::sin(a);
      const long double u = coord(rng), v = coord(rng);
      const long double p = u * c - v * s, q = u * s + v * c;
      for (const long double x : {p, q, p * 4294967296.0L, q * 4294967296.0L, c * 4294967296.0L})
        ASSERT_EQ(NearestEven(x), Library(x)) << static_cast<double>(x);
    }
  }
}

}  // namespace
}  // namespace orbel
