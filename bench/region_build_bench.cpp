// The cost of building one frame's region for each region-shaped style,
// apart from drawing through it, so that a slow region style can be traced
// to its builder or to the draw. Reported as `x_baseline`: the time per
// region divided by the time of two full-frame copies of a picture of the
// same size (the least any frame costs), measured in the same run.
//
//   build/linux/bench/region_build_bench --benchmark_filter=1920
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/random.h"
#include "pictureshow/compositor/frame_quantities.h"
#include "pictureshow/compositor/region_styles.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median of a few timed rounds of two full-frame copies of a 24-bit picture.
double BaselineSeconds(int32_t w, int32_t h) {
  static std::map<std::pair<int32_t, int32_t>, double> cache;
  const auto key = std::make_pair(w, h);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const size_t bytes = static_cast<size_t>(w) * h * 3;
  std::vector<uint8_t> a(bytes, 1), b(bytes, 2), screen(bytes);
  std::vector<double> rounds;
  for (int round = 0; round < 31; ++round) {
    const auto start = Clock::now();
    std::memcpy(screen.data(), a.data(), bytes);
    benchmark::ClobberMemory();
    std::memcpy(screen.data(), b.data(), bytes);
    benchmark::ClobberMemory();
    rounds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::nth_element(rounds.begin(), rounds.begin() + rounds.size() / 2, rounds.end());
  return cache[key] = rounds[rounds.size() / 2];
}

void BuildRegion(benchmark::State& state, int style, int32_t w, int32_t h, int progress) {
  const orbel::FrameQuantities q =
      orbel::ComputeFrameQuantities(w, h, static_cast<uint8_t>(progress), 4);
  orbel::ProcessRandom::Seed(12345);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto region = orbel::BuildRegionStyle(static_cast<orbel::TShowStyle>(style), q);
    benchmark::DoNotOptimize(region);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double perRegion = seconds / static_cast<double>(state.iterations());
  state.counters["x_baseline"] = perRegion / BaselineSeconds(w, h);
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
