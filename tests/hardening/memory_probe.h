// What a long-running test samples to see whether the process grows: the
// bytes the heap holds for the program, its threads and its open files.
// Under AddressSanitizer and ThreadSanitizer the heap figure is the
// sanitizer allocator's own count; otherwise glibc's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace orbel::testing {

struct ProcessSample {
  size_t HeapBytes = 0;
  int Threads = 0;
  int OpenFiles = 0;
};

ProcessSample SampleProcess();
// The most resident memory the process has had so far, in KiB.
long PeakRssKiB();
std::ostream& operator<<(std::ostream& os, const ProcessSample& s);

}  // namespace orbel::testing
