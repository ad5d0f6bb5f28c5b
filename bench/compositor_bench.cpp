// The cost of composing one transition frame, for every style number, at
// 1920x1080 and 3840x2160 and at positions 25, 50 and 75.
//
// Each case reports `ratio`: the time of one ComposeFrame divided by the
// time of two full-frame copies of a picture of the same size (the least any
// frame costs: it starts from a copy of the old picture and ends with the new
// one shown). The baseline is timed in every iteration right before the
// frame, on the same clock; the reported time is the frame's alone.
//
// After the cases a table gives, per style family and size, the median and
// the largest ratio over the family's styles and positions, with the style
// that was slowest.
//
//   build/linux/bench/compositor_bench --benchmark_filter=1920x1080
//   build/linux/bench/compositor_bench --benchmark_filter='style:(5|118)/'
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "base/random.h"
#include "pictureshow/compositor/compose_frame.h"
#include "raster/bitmap.h"
#include "raster/blit.h"

namespace orbel {
namespace {

// Both sides are timed in the thread's processor time: the machine running
// the benchmark is often shared, and wall time then mostly measures the
// neighbours.
struct Clock {
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
};

// Two pictures of a size with busy, differing content (so no copy can be
// skipped as a no-op by accident) and a screen to compose on.
struct Pictures {
  Bitmap Old, New, Screen;
  Pictures(int32_t w, int32_t h) : Old(w, h), New(w, h), Screen(w, h) {
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* o = Old.Row(y);
      uint8_t* n = New.Row(y);
      for (int32_t x = 0; x < w * 3; ++x) {
        o[x] = static_cast<uint8_t>(x * 7 + y);
        n[x] = static_cast<uint8_t>(x * 3 + y * 5 + 91);
      }
    }
  }
};

Pictures& PicturesOf(int32_t w, int32_t h) {
  static std::map<std::pair<int32_t, int32_t>, Pictures*> cache;
  Pictures*& p = cache[{w, h}];
  if (p == nullptr) p = new Pictures(w, h);  // kept for the whole run
  return *p;
}

// The two full-frame copies every frame costs at least.
void TwoCopies(Pictures& p) {
  DrawBitmap(p.Screen, p.Old);
  benchmark::ClobberMemory();
  DrawBitmap(p.Screen, p.New);
  benchmark::ClobberMemory();
}

const char* FamilyOf(int style) {
  if (style == 0) return "instant (0)";
  if (style <= 57) return "rect (1-57)";
  if (style <= 117 || style >= 123) return "region (58-117,123-127)";
  if (style == 118) return "cross-fade (118)";
  return "rotation (119-122)";
}

struct Result {
  int Style;
  int Progress;
  double Ratio;
};
// Per family and size, the last reported ratio of each case.
std::map<std::string, std::map<std::string, std::map<std::string, Result>>>& Results() {
  static std::map<std::string, std::map<std::string, std::map<std::string, Result>>> r;
  return r;
}

void ComposeCase(benchmark::State& state, int style, int32_t w, int32_t h, int progress) {
  Pictures& p = PicturesOf(w, h);
  ProcessRandom::Seed(20261213);
  const FrameInput in{
      p.Old, p.New, p.Screen, static_cast<uint8_t>(progress), 4, static_cast<TShowStyle>(style)};
  const FrameEvents events;  // no handlers: only the composition is timed
  double composing = 0, baseline = 0;
  for (auto _ : state) {
    // The baseline runs in every iteration, right before the frame, so both
    // see the same load on the machine.
    const double t0 = Clock::now();
    TwoCopies(p);
    const double t1 = Clock::now();
    const bool drawn = ComposeFrame(in, events).Drawn;
    benchmark::DoNotOptimize(drawn);
    benchmark::ClobberMemory();
    const double t2 = Clock::now();
    baseline += t1 - t0;
    composing += t2 - t1;
    state.SetIterationTime(t2 - t1);
  }
  const double ratio = composing / baseline;
  state.counters["ratio"] = ratio;
  Results()[FamilyOf(style)][std::to_string(w) + "x" + std::to_string(h)]
           [std::to_string(style) + "/" + std::to_string(progress)] = {style, progress, ratio};
}

void BaselineCase(benchmark::State& state, int32_t w, int32_t h) {
  Pictures& p = PicturesOf(w, h);
  for (auto _ : state) TwoCopies(p);
}

void Register() {
  const std::pair<int32_t, int32_t> sizes[] = {{1920, 1080}, {3840, 2160}};
  for (const auto& [w, h] : sizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("Baseline/" + size).c_str(), BaselineCase, w, h)
        ->Unit(benchmark::kMillisecond);
    for (int style = 0; style <= 127; ++style)
      for (const int progress : {25, 50, 75}) {
        const std::string name = "Compose/style:" + std::to_string(style) + "/" + size +
                                 "/progress:" + std::to_string(progress);
        auto* b = benchmark::RegisterBenchmark(name.c_str(), ComposeCase, style, w, h, progress);
        b->Unit(benchmark::kMillisecond)->UseManualTime();
        // The large picture only has to show the trend: a few frames do.
        b->MinTime(w > 2000 ? 0.02 : 0.1);
      }
  }
}

void PrintFamilyTable() {
  if (Results().empty()) return;
  std::printf("\n%-26s %-10s %6s %8s %8s  %s\n", "family", "size", "cases", "median", "max",
              "slowest");
  for (const auto& [family, bySize] : Results())
    for (const auto& [size, cases] : bySize) {
      std::vector<double> ratios;
      const Result* worst = nullptr;
      for (const auto& [name, r] : cases) {
        ratios.push_back(r.Ratio);
        if (worst == nullptr || r.Ratio > worst->Ratio) worst = &r;
      }
      std::sort(ratios.begin(), ratios.end());
      const size_t n = ratios.size();
      const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
      std::printf("%-26s %-10s %6zu %8.2f %8.2f  style %d at %d\n", family.c_str(), size.c_str(), n,
                  median, ratios.back(), worst->Style, worst->Progress);
    }
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  orbel::Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  orbel::PrintFamilyTable();
  return 0;
}
