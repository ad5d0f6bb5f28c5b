// The code a pixel loop runs on: the plain scalar form or a vector path
// (SSE2, and AVX2 where the processor has it), chosen at run time. Every
// vector path keeps its plain form beside it, and the tests run each path
// the processor has against it.
#pragma once

namespace orbel {

enum class PixelPath { Plain, Sse2, Avx2 };

// Whether this build, on this processor, can run path (Plain always can).
bool PixelPathAvailable(PixelPath path);

// The widest path this build and processor have.
PixelPath BestPixelPath();

}  // namespace orbel
