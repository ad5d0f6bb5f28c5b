// The cost of building one frame's region for each region-shaped style,
// apart from drawing through it, so that a slow region style can be traced
// to its builder or to the draw. Reported as `x_baseline`: the time per
// region divided by the time of two full-frame copies of a picture of the
// same size (the least any frame costs), measured in the same run.
// `x_baseline_cpu` is the same ratio in thread CPU time, which holds steady
// when other work shares the machine and stretches the wall-clock times.
//
//   build/linux/bench/region_build_bench --benchmark_filter=1920
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/random.h"
#include "pictureshow/compositor/frame_quantities.h"
#include "pictureshow/compositor/region_styles.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Baseline {
  double Wall = 0, Cpu = 0;
};

// Medians of a few timed rounds of two full-frame copies of a 24-bit picture.
Baseline BaselineSeconds(int32_t w, int32_t h) {
  static std::map<std::pair<int32_t, int32_t>, Baseline> cache;
  const auto key = std::make_pair(w, h);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const size_t bytes = static_cast<size_t>(w) * h * 3;
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2), screen(bytes);
  std::vector<double> wall, cpu;
  for (int round = 0; round < 31; ++round) {
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    std::memcpy(screen.data(), a.data(), bytes);
    benchmark::ClobberMemory();
    std::memcpy(screen.data(), b.data(), bytes);
    benchmark::ClobberMemory();
    cpu.push_back(ThreadCpuSeconds() - cpuStart);
    wall.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  return cache[key] = Baseline{median(wall), median(cpu)};
}

void BuildRegion(benchmark::State& state, int style, int32_t w, int32_t h, int progress) {
  const orbel::FrameQuantities q =
      orbel::ComputeFrameQuantities(w, h, static_cast<uint8_t>(progress), 4);
  orbel::ProcessRandom::Seed(12345);
  double seconds = 0, cpuSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    auto region = orbel::BuildRegionStyle(static_cast<orbel::TShowStyle>(style), q);
    benchmark::DoNotOptimize(region);
    cpuSeconds += ThreadCpuSeconds() - cpuStart;
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double n = static_cast<double>(state.iterations());
  const Baseline base = BaselineSeconds(w, h);
  state.counters["x_baseline"] = seconds / n / base.Wall;
  state.counters["x_baseline_cpu"] = cpuSeconds / n / base.Cpu;
}

const int kRegister = [] {
  const std::pair<int32_t, int32_t> sizes[] = {{1920, 1080}, {3840, 2160}};
  std::vector<int> styles;
  for (int s = 58; s <= 117; ++s) styles.push_back(s);
  for (int s = 123; s <= 127; ++s) styles.push_back(s);
  for (const auto& [w, h] : sizes)
    for (const int progress : {25, 50, 75})
      for (const int style : styles) {
        const std::string name = "RegionBuild/style:" + std::to_string(style) + "/" +
                                 std::to_string(w) + "x" + std::to_string(h) +
                                 "/progress:" + std::to_string(progress);
        benchmark::RegisterBenchmark(name.c_str(), BuildRegion, style, w, h, progress)
            ->Unit(benchmark::kMicrosecond);
      }
  return 0;
}();

}  // namespace
