// MulDiv and truncating integer halving: the arithmetic every proportional
// scale of the picture show uses. Kept header-only because the compositor
// calls them in its per-frame set-up.
#pragma once

#include <cstdint>

namespace orbel {

// a*b in 64 bits, divided by c, rounded to nearest with halves away from
// zero. A zero divisor gives -1, as the platform's MulDiv does. A quotient
// outside 32 bits also gives -1 (the platform's overflow answer).
constexpr int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t p = static_cast<int64_t>(a) * b;
  // Work on magnitudes so the rounding is symmetric about zero.
  const bool negative = (p < 0) != (c < 0);
  const uint64_t up = p < 0 ? static_cast<uint64_t>(-(p + 1)) + 1 : static_cast<uint64_t>(p);
  const uint64_t uc =
      c < 0 ? static_cast<uint64_t>(-(static_cast<int64_t>(c))) : static_cast<uint64_t>(c);
  const uint64_t q = (up + uc / 2) / uc;
  if (q > (negative ? uint64_t{0x80000000} : uint64_t{0x7FFFFFFF})) return -1;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(q)) : static_cast<int32_t>(q);
}

}  // namespace orbel
