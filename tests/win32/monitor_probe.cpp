// What the saver's monitor helpers see under Wine: prints whether the
// per-monitor DPI awareness took ("declared 1"), the awareness the system
// then reports for the thread ("awareness 2" is per monitor), and every
// monitor as "monitor L,T,R,B" with " primary" on the primary one
// (tests/wine/monitors_test.sh).
#include <windows.h>

#include <cstdio>

#include "app/win32/monitors.h"

int main() {
  const bool declared = orbel::DeclarePerMonitorDpiAwareness();
  std::printf("declared %d\n", declared ? 1 : 0);
  using GetContext = HANDLE(WINAPI*)();
  using GetAwareness = int(WINAPI*)(HANDLE);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  auto context = reinterpret_cast<GetContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto awareness = reinterpret_cast<GetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  std::printf("awareness %d\n", context && awareness ? awareness(context()) : -1);
  for (const orbel::TMonitor& m : orbel::SystemMonitors())
    std::printf("monitor %d,%d,%d,%d%s\n", m.Bounds.Left, m.Bounds.Top, m.Bounds.Right,
                m.Bounds.Bottom, m.Primary ? " primary" : "");
  return 0;
}
