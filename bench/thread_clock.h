// What the benchmarks time their work with: the calling thread's processor
// time, which the other programs on a shared machine do not stretch the way
// they stretch wall time, and the median that reads a run of such times
// (one preempted or cache-cold round does not move it).
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

namespace orbel {

inline double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace orbel
