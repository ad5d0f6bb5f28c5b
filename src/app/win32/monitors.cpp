/*
 * Reads the desktop's monitors into TMonitor records and declares the process aware of each
 * monitor's scale. Each scaling call is looked up by name at run time, so the program still loads
 * where a call is absent. SystemMonitors hands EnumDisplayMonitors a pointer to its own vector,
 * and AddMonitor fills that vector in the order the system enumerates the monitors.
 */
#include "app/win32/monitors.h"

#include <windows.h>

namespace orbel {
namespace {

// A monitor whose info cannot be read is skipped, and TRUE is still returned so the enumeration
// goes on to the others.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM into) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<TMonitor>*>(into)->push_back(
        {Rect{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

template <typename F>
F Lookup(const char* module, const char* name) {
  // A module already in the process is used as it is; one that is not is loaded and stays loaded.
  // A missing module or function gives nullptr.
  HMODULE m = GetModuleHandleA(module);
  if (!m) m = LoadLibraryA(module);
  return m ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

}  // namespace

std::vector<TMonitor> SystemMonitors() {
  std::vector<TMonitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

bool DeclarePerMonitorDpiAwareness() {
  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 and _PER_MONITOR_AWARE, as
  // the system defines them (older headers lack them).
  const auto kPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
  const auto kPerMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
  using SetContext = BOOL(WINAPI*)(HANDLE);
  // The v2 context is tried first, and the older per-monitor context only if the system rejects
  // it.
  if (auto set = Lookup<SetContext>("user32.dll", "SetProcessDpiAwarenessContext"))
    if (set(kPerMonitorV2) || set(kPerMonitor)) return true;
  // PROCESS_PER_MONITOR_DPI_AWARE; S_OK is 0.
  using SetAwareness = HRESULT(WINAPI*)(int);
  if (auto set = Lookup<SetAwareness>("shcore.dll", "SetProcessDpiAwareness"))
    if (set(2) == 0) return true;
  using SetAware = BOOL(WINAPI*)();
  // The last fallback's own BOOL decides the answer.
  if (auto set = Lookup<SetAware>("user32.dll", "SetProcessDPIAware")) return set() != FALSE;
  return false;
}

}  // namespace orbel
