// Prints the resources a running program holds, for the soak test under
// Wine: process_probe CAPTION finds the top-level window of that caption,
// opens its process and prints one line
//
//   gdi=N user=N handles=N threads=N private_kib=N
//
// (GDI objects, USER objects, kernel handles, threads, private bytes in
// KiB). Exit code 0, or 1 when there is no such window or the process
// cannot be asked (a message on stderr says which).
//
// Where the figures come from. On Windows: GetGuiResources,
// GetProcessHandleCount, GetProcessMemoryInfo. Wine 8 answers the first two
// and another process's private bytes with 0, so under Wine (ntdll exports
// wine_get_version) the probe reads:
//   gdi      the live entries of the process's GDI handle table, read from
//            its memory. Wine keeps the table per process, 65,536 entries
//            of 24 bytes in the 64-bit Windows layout for 32- and 64-bit
//            programs alike (64-bit object pointer, owner, unique, type,
//            flags, 64-bit user pointer); an entry is live while its type
//            byte is not 0. Every GDI object counts, device contexts and
//            stock objects included, as on Windows. The table's address
//            is in the PEB (GdiSharedHandleTable); a 32-bit program on a
//            64-bit Wine (WoW64, as Debian's Wine 8 runs them) has it in
//            its 64-bit PEB only, found as Wine's own gdi32 finds it: the
//            32-bit TEB's GdiBatchCount holds the 64-bit TEB's address.
//            The probe must have the target's bitness.
//   user     the windows of the process: top-level ones, their descendants
//            and message-only ones. Cursors, icons, menus and hooks are USER
//            objects on Windows too but cannot be seen from outside under
//            Wine; they are not counted.
//   handles  the process's entries in the system handle list
//            (NtQuerySystemInformation SystemHandleInformation, which Wine
//            answers from its server). The HandleCount of the process list
//            is no use there: Wine puts the size of the handle table in it,
//            which grows by doubling.
//   private_kib  still 0 under Wine (the soak reads the Linux process's
//            memory instead).
// tests/wine/process_probe_test.sh checks each reading against
// hold_objects.exe.
#include <windows.h>
// After windows.h, whose types they use.
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The first thread of PID (its id), or 0; and the count of its threads.
int CountThreads(DWORD pid, DWORD* first) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL ok = Thread32First(snap, &entry); ok; ok = Thread32Next(snap, &entry))
    if (entry.th32OwnerProcessID == pid && count++ == 0 && first) *first = entry.th32ThreadID;
  CloseHandle(snap);
  return count;
}

using NtQueryInformationFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
using NtQuerySystemInformationFn = LONG(WINAPI*)(int, void*, ULONG, ULONG*);

void* NtdllFunction(const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name));
}

bool UnderWine() { return NtdllFunction("wine_get_version") != nullptr; }

template <typename T>
bool ReadAt(HANDLE process, uint64_t address, T* value) {
  SIZE_T got = 0;
  *value = T{};
  return address != 0 && address <= UINTPTR_MAX &&
         ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)),
                           value, sizeof *value, &got) &&
         got == sizeof *value;
}

// Wine's GDI handle table: see the comment at the top.
constexpr SIZE_T kGdiEntrySize = 24;
constexpr SIZE_T kGdiTypeOffset = 14;
constexpr SIZE_T kGdiEntries = 0x10000;
#ifdef _WIN64
constexpr uint64_t kPebGdiTableOffset = 0xf8;
#else
constexpr uint64_t kPebGdiTableOffset = 0x94;
#endif
constexpr uint64_t kTeb32GdiBatchCountOffset = 0xf70;
constexpr uint64_t kTeb64PebOffset = 0x60;
constexpr uint64_t kPeb64GdiTableOffset = 0xf8;

// The address of the GDI handle table of PROCESS (whose thread THREAD_ID
// is one), or 0.
uint64_t GdiTableAddress(HANDLE process, DWORD thread_id) {
  auto query_process =
      reinterpret_cast<NtQueryInformationFn>(NtdllFunction("NtQueryInformationProcess"));
  PROCESS_BASIC_INFORMATION basic = {};
  if (!query_process ||
      query_process(process, 0 /* ProcessBasicInformation */, &basic, sizeof basic, nullptr) != 0)
    return 0;
  uintptr_t table = 0;
  if (ReadAt(process, reinterpret_cast<uintptr_t>(basic.PebBaseAddress) + kPebGdiTableOffset,
             &table) &&
      table)
    return table;
#ifndef _WIN64
  // WoW64: the 32-bit TEB -> the 64-bit TEB -> the 64-bit PEB.
  auto query_thread =
      reinterpret_cast<NtQueryInformationFn>(NtdllFunction("NtQueryInformationThread"));
  HANDLE thread = thread_id ? OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread_id) : nullptr;
  if (!query_thread || !thread) return 0;
  struct {
    LONG ExitStatus;
    void* TebBaseAddress;
    void* ClientId[2];
    ULONG_PTR AffinityMask;
    LONG Priority, BasePriority;
  } info = {};
  const LONG status = query_thread(thread, 0 /* ThreadBasicInformation */, &info, sizeof info,
                                   nullptr);
  CloseHandle(thread);
  uint32_t teb64 = 0;
  uint64_t peb64 = 0, table64 = 0;
  if (status == 0 &&
      ReadAt(process, reinterpret_cast<uintptr_t>(info.TebBaseAddress) + kTeb32GdiBatchCountOffset,
             &teb64) &&
      ReadAt(process, teb64 + kTeb64PebOffset, &peb64) &&
      ReadAt(process, peb64 + kPeb64GdiTableOffset, &table64))
    return table64;
#else
  (void)thread_id;
#endif
  return 0;
}

// The live entries of the GDI handle table of PROCESS, or -1.
long CountGdiTableEntries(HANDLE process, DWORD thread_id) {
  const uint64_t table = GdiTableAddress(process, thread_id);
  if (!table || table > UINTPTR_MAX) return -1;
  constexpr SIZE_T kSlice = 4096;
  std::vector<unsigned char> slice(kSlice * kGdiEntrySize);
  long live = 0;
  for (SIZE_T first = 0; first < kGdiEntries; first += kSlice) {
    SIZE_T got = 0;
    if (!ReadProcessMemory(process,
                           reinterpret_cast<const char*>(static_cast<uintptr_t>(table)) +
                               first * kGdiEntrySize,
                           slice.data(), slice.size(), &got) ||
        got != slice.size())
      return -1;
    for (SIZE_T i = 0; i < kSlice; ++i)
      if (slice[i * kGdiEntrySize + kGdiTypeOffset] != 0) ++live;
  }
  return live;
}

// SystemHandleInformation's entry.
struct HandleEntry {
  ULONG OwnerPid;
  BYTE ObjectType;
  BYTE HandleFlags;
  USHORT HandleValue;
  void* ObjectPointer;
  ULONG AccessMask;
};

// The handles PID holds in the system handle list, or -1.
long CountSystemHandles(DWORD pid) {
  auto query = reinterpret_cast<NtQuerySystemInformationFn>(
      NtdllFunction("NtQuerySystemInformation"));
  if (!query) return -1;
  std::vector<unsigned char> buffer(1 << 20);
  LONG status;
  while ((status = query(16 /* SystemHandleInformation */, buffer.data(),
                         static_cast<ULONG>(buffer.size()), nullptr)) ==
             static_cast<LONG>(0xC0000004) /* STATUS_INFO_LENGTH_MISMATCH */ &&
         buffer.size() < (256u << 20))
    buffer.resize(buffer.size() * 2);
  if (status != 0) return -1;
  const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
  const size_t first = alignof(HandleEntry) > sizeof(ULONG) ? alignof(HandleEntry) : sizeof(ULONG);
  if (first + count * sizeof(HandleEntry) > buffer.size()) return -1;
  const auto* entries = reinterpret_cast<const HandleEntry*>(buffer.data() + first);
  long mine = 0;
  for (ULONG i = 0; i < count; ++i)
    if (entries[i].OwnerPid == pid) ++mine;
  return mine;
}

struct WindowCount {
  DWORD pid;
  long count;
};

BOOL CALLBACK CountIfOwned(HWND window, LPARAM param) {
  auto* windows = reinterpret_cast<WindowCount*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == windows->pid) ++windows->count;
  return TRUE;
}

BOOL CALLBACK CountTree(HWND window, LPARAM param) {
  CountIfOwned(window, param);
  EnumChildWindows(window, CountIfOwned, param);  // every descendant
  return TRUE;
}

// The windows of PID: top-level ones with their descendants, and
// message-only ones.
long CountWindows(DWORD pid) {
  WindowCount windows = {pid, 0};
  EnumWindows(CountTree, reinterpret_cast<LPARAM>(&windows));
  for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
       w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
    CountTree(w, reinterpret_cast<LPARAM>(&windows));
  return windows.count;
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
  DWORD first_thread = 0;
  const int threads = CountThreads(pid, &first_thread);
  DWORD handles_answer = 0;
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  bool ok = GetProcessHandleCount(process, &handles_answer) &&
            GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                 sizeof memory);
  long gdi = static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
  long user = static_cast<long>(GetGuiResources(process, GR_USEROBJECTS));
  long handles = static_cast<long>(handles_answer);
  if (UnderWine()) {
    // Wine's answers above are 0; see the comment at the top.
    gdi = CountGdiTableEntries(process, first_thread);
    user = CountWindows(pid);
    handles = CountSystemHandles(pid);
    ok = gdi >= 0 && handles >= 0;
  }
  CloseHandle(process);
  if (!ok || threads < 0) {
    std::fprintf(stderr, "process_probe: cannot read process %lu (gdi=%ld handles=%ld)\n",
                 static_cast<unsigned long>(pid), gdi, handles);
    return 1;
  }
  std::printf("gdi=%ld user=%ld handles=%ld threads=%d private_kib=%lu\n", gdi, user, handles,
              threads, static_cast<unsigned long>(memory.PrivateUsage / 1024));
  return 0;
}
