// Timers on Windows: thread timers of the user-interface thread (SetTimer
// without a window), whose WM_TIMER the message loop dispatches to
// TimerProc.
#include <windows.h>

#include <map>

#include "platform/timer_native.h"

namespace orbel::platform {
namespace {

// Running timers by system id; user-interface thread only.
std::map<UINT_PTR, TTimer*>& Running() {
  static std::map<UINT_PTR, TTimer*> m;
  return m;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  const auto it = Running().find(id);
  if (it == Running().end()) return;
  // Nothing may unwind through the system's dispatch.
  try {
    it->second->Fire();
  } catch (...) {
  }
}

}  // namespace

void StartNative(TTimer::Native& n, TTimer* timer, uint32_t intervalMs) {
  const UINT_PTR id = SetTimer(nullptr, 0, intervalMs, TimerProc);
  if (id == 0) return;
  n.id = id;
  Running()[id] = timer;
}

void StopNative(TTimer::Native& n) {
  if (n.id == 0) return;
  KillTimer(nullptr, n.id);
  Running().erase(n.id);
  n.id = 0;
}

}  // namespace orbel::platform
