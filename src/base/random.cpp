#include "base/random.h"

#include <atomic>
#include <chrono>

namespace orbel {
namespace {
// Atomic only so that a stray draw from another thread is not a data race;
// the engine draws on the user-interface thread.
std::atomic<uint32_t> g_state{0};
}  // namespace

int32_t ProcessRandom::Below(int32_t bound) {
  uint32_t s = g_state.load(std::memory_order_relaxed) * 134775813u + 1u;
  g_state.store(s, std::memory_order_relaxed);
  if (bound <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(s) * static_cast<uint32_t>(bound)) >> 32);
}

void ProcessRandom::Seed(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

void ProcessRandom::Randomize() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto wall = std::chrono::system_clock::now().time_since_epoch();
  Seed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(wall).count() ^
                             std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

uint32_t ProcessRandom::State() { return g_state.load(std::memory_order_relaxed); }

}  // namespace orbel
