#include "base/random.h"

#include <atomic>
#include <chrono>

namespace orbel {
namespace {
// Atomic only so that a stray draw from another thread is not a data race;
// the engine draws on the user-interface thread.
std::atomic<uint32_t> g_state{0};

uint32_t Step(uint32_t state) { return state * 134775813u + 1u; }

int32_t Scale(uint32_t state, int32_t bound) {
  if (bound <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(state) * static_cast<uint32_t>(bound)) >> 32);
}
}  // namespace

int32_t ProcessRandom::Below(int32_t bound) {
  const uint32_t s = Step(g_state.load(std::memory_order_relaxed));
  g_state.store(s, std::memory_order_relaxed);
  return Scale(s, bound);
}

int32_t SeededRandom::Below(int32_t bound) {
  state_ = Step(state_);
  return Scale(state_, bound);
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
