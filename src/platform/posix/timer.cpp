// Timers without a window system: a table of running timers with their due
// times on the system tick counter, run by ProcessMessages on the
// user-interface thread.
#include <map>
#include <vector>

#include "platform/posix/timer_queue.h"
#include "platform/ticks.h"
#include "platform/timer_native.h"

namespace orbel::platform {
namespace {

struct Entry {
  TTimer* timer;
  uint32_t interval;
  uint32_t last;  // tick count at the start of the running period
};

// User-interface thread only.
std::map<uintptr_t, Entry>& Running() {
  static std::map<uintptr_t, Entry> m;
  return m;
}
uintptr_t g_nextId = 1;

}  // namespace

void StartNative(TTimer::Native& n, TTimer* timer, uint32_t intervalMs) {
  n.id = g_nextId++;
  Running()[n.id] = {timer, intervalMs, GetTickCount()};
}

void StopNative(TTimer::Native& n) {
  if (n.id == 0) return;
  Running().erase(n.id);
  n.id = 0;
}

void RunDueTimers() {
  const uint32_t now = GetTickCount();
  std::vector<uintptr_t> due;
  for (const auto& [id, e] : Running())
    if (now - e.last >= e.interval) due.push_back(id);
  for (const uintptr_t id : due) {
    // A handler may stop, restart or destroy any timer, this one included.
    const auto it = Running().find(id);
    if (it == Running().end()) continue;
    it->second.last = now;
    try {
      it->second.timer->Fire();
    } catch (...) {
    }
  }
}

uint32_t MsUntilNextTimer(uint32_t atMost) {
  const uint32_t now = GetTickCount();
  uint32_t wait = atMost;
  for (const auto& [id, e] : Running()) {
    const uint32_t passed = now - e.last;
    const uint32_t left = passed >= e.interval ? 0 : e.interval - passed;
    if (left < wait) wait = left;
  }
  return wait;
}

}  // namespace orbel::platform
