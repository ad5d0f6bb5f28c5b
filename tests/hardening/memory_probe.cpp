/*
 * Samples the process for the soak and fault tests. Heap bytes come from the sanitizer allocator's
 * count under AddressSanitizer or ThreadSanitizer, and from glibc's mallinfo2 otherwise. Thread
 * and open-file counts are the entries listed under /proc/self, and peak memory comes from
 * getrusage.
 */
#include "hardening/memory_probe.h"

#include <malloc.h>
#include <sys/resource.h>

#include <filesystem>
#include <ostream>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORBEL_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORBEL_SANITIZER_HEAP 1
#endif
#endif

#ifdef ORBEL_SANITIZER_HEAP
// Part of the sanitizers' common allocator interface (no header of it
// ships with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace orbel::testing {
namespace {

int CountEntries(const char* folder) {
  std::error_code ec;
  int n = 0;
  // Any iteration error ends the loop with the count so far, so an unreadable folder counts 0.
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

}  // namespace

ProcessSample SampleProcess() {
  ProcessSample s;
#ifdef ORBEL_SANITIZER_HEAP
  s.HeapBytes = __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  // uordblks misses large mmap-served blocks; hblkhd adds them.
  s.HeapBytes = m.uordblks + m.hblkhd;
#endif
  s.Threads = CountEntries("/proc/self/task");
  s.OpenFiles = CountEntries("/proc/self/fd");
  return s;
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is already in KiB.
  return usage.ru_maxrss;
}

std::ostream& operator<<(std::ostream& os, const ProcessSample& s) {
  return os << "heap " << s.HeapBytes / 1024 << " KiB, " << s.Threads << " threads, " << s.OpenFiles
            << " open files";
}

}  // namespace orbel::testing
