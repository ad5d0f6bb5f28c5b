// Prints the resources a running program holds, for the soak test under
// Wine: process_probe CAPTION finds the top-level window of that caption,
// opens its process and prints one line
//
//   gdi=N user=N handles=N threads=N private_kib=N
//
// (GDI and USER objects, kernel handles, threads, private bytes in KiB).
// Exit code 0, or 1 when there is no such window or the process cannot be
// asked (a message on stderr says which).
#include <windows.h>
// After windows.h, whose types they use.
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>

namespace {

int CountThreads(DWORD pid) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL ok = Thread32First(snap, &entry); ok; ok = Thread32Next(snap, &entry))
    if (entry.th32OwnerProcessID == pid) ++count;
  CloseHandle(snap);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: process_probe CAPTION\n");
    return 2;
  }
  HWND window = FindWindowA(nullptr, argv[1]);
  if (!window) {
    std::fprintf(stderr, "process_probe: no window \"%s\"\n", argv[1]);
    return 1;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) {
    std::fprintf(stderr, "process_probe: cannot open process %lu (error %lu)\n",
                 static_cast<unsigned long>(pid), GetLastError());
    return 1;
  }
  DWORD handles = 0;
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  const bool ok = GetProcessHandleCount(process, &handles) &&
                  GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                       sizeof memory);
  const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
  const int threads = CountThreads(pid);
  CloseHandle(process);
  if (!ok || threads < 0) {
    std::fprintf(stderr, "process_probe: cannot read process %lu\n",
                 static_cast<unsigned long>(pid));
    return 1;
  }
  std::printf("gdi=%lu user=%lu handles=%lu threads=%d private_kib=%lu\n",
              static_cast<unsigned long>(gdi), static_cast<unsigned long>(user),
              static_cast<unsigned long>(handles), threads,
              static_cast<unsigned long>(memory.PrivateUsage / 1024));
  return 0;
}
