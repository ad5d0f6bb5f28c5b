// Rounding of the rotation's extended-precision products to whole numbers.
//
// NearestEven gives exactly the value std::nearbyint gives (nearest integer,
// ties to even, in the default rounding mode): std::rint is defined to
// differ from it only in raising the inexact flag, which nothing here reads.
// The compiler makes rint one instruction, while nearbyint is a library
// call that saves and restores the floating-point environment each time;
// the rotation rounds a few times per row, and that call alone was a tenth
// of a frame.
#pragma once

#include <cmath>
#include <cstdint>

namespace orbel {

// v must lie well inside the 64-bit range (the rotation's values stay below
// 2^62 in magnitude).
inline int64_t NearestEven(long double v) { return static_cast<int64_t>(std::rint(v)); }

}  // namespace orbel
