// The cost of composing one transition frame, for every style number, at
// 1920x1080 and 3840x2160, over every position 1..99.
//
// A frame's ratio is the time of one ComposeFrame divided by the time of two
// full-frame copies of a picture of the same size (the least any frame
// costs: it starts from a copy of the old picture and ends with the new one
// shown). The baseline is timed right before every frame, on the same clock.
// Each position is composed a few times and the medians are compared, so one
// preempted frame does not pass for a slow position.
//
// Each case (one style at one size) reports `worst` (the largest ratio of
// any position), `worst_at` (that position) and `median` (over the 99
// positions); the time reported is the mean frame time. After the cases a
// table gives, per style family and size, the median of the styles'
// medians and the worst position of the family.
//
//   build/linux/bench/compositor_bench --benchmark_filter=1920x1080
//   build/linux/bench/compositor_bench --benchmark_filter='style:(5|118)/'
//
// ORBEL_BENCH_REPEATS sets the frames per position (3 by default): on a
// busy machine more of them keep one unlucky position from deciding a
// style's worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
  int WorstStyle;
  int WorstAt;
  double Worst;
  double Median;
};
// Per family and size, the result of each style.
std::map<std::string, std::map<std::string, std::map<int, Result>>>& Results() {
  static std::map<std::string, std::map<std::string, std::map<int, Result>>> r;
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

constexpr int kFirstPosition = 1, kLastPosition = 99;

void SweepCase(benchmark::State& state, int style, int32_t w, int32_t h, int repeats) {
  Pictures& p = PicturesOf(w, h);
  const FrameEvents events;  // no handlers: only the composition is timed
  std::vector<double> ratios(kLastPosition + 1, 0.0);
  double composingTotal = 0;
  int frames = 0;
  for (auto _ : state) {
    double sweepTime = 0;
    for (int progress = kFirstPosition; progress <= kLastPosition; ++progress) {
      ProcessRandom::Seed(20261213 + static_cast<uint32_t>(progress));
      const FrameInput in{p.Old,    p.New,
                          p.Screen, static_cast<uint8_t>(progress),
                          4,        static_cast<TShowStyle>(style)};
      std::vector<double> composing, baseline;
      for (int r = 0; r < repeats; ++r) {
        const double t0 = Clock::now();
        TwoCopies(p);
        const double t1 = Clock::now();
        const bool drawn = ComposeFrame(in, events).Drawn;
        benchmark::DoNotOptimize(drawn);
        benchmark::ClobberMemory();
        const double t2 = Clock::now();
        baseline.push_back(t1 - t0);
        composing.push_back(t2 - t1);
        sweepTime += t2 - t1;
        composingTotal += t2 - t1;
        ++frames;
      }
      ratios[static_cast<size_t>(progress)] = Median(composing) / Median(baseline);
    }
    state.SetIterationTime(sweepTime);
  }
  const auto first = ratios.begin() + kFirstPosition;
  const auto worst = std::max_element(first, ratios.end());
  const Result r{style, static_cast<int>(worst - ratios.begin()), *worst,
                 Median(std::vector<double>(first, ratios.end()))};
  state.counters["worst"] = r.Worst;
  state.counters["worst_at"] = r.WorstAt;
  state.counters["median"] = r.Median;
  state.counters["frame_ms"] = 1e3 * composingTotal / frames;
  Results()[FamilyOf(style)][std::to_string(w) + "x" + std::to_string(h)][style] = r;
}

void BaselineCase(benchmark::State& state, int32_t w, int32_t h) {
  Pictures& p = PicturesOf(w, h);
  for (auto _ : state) TwoCopies(p);
}

int RepeatsPerPosition() {
  const char* v = std::getenv("ORBEL_BENCH_REPEATS");
  const int n = v ? std::atoi(v) : 3;
  return n >= 1 && n <= 99 ? n : 3;
}

void Register() {
  const std::pair<int32_t, int32_t> sizes[] = {{1920, 1080}, {3840, 2160}};
  const int repeats = RepeatsPerPosition();
  for (const auto& [w, h] : sizes) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    benchmark::RegisterBenchmark(("Baseline/" + size).c_str(), BaselineCase, w, h)
        ->Unit(benchmark::kMillisecond);
    for (int style = 0; style <= 127; ++style) {
      const std::string name = "Sweep/style:" + std::to_string(style) + "/" + size;
      // Three frames per position by default: one preempted frame cannot
      // decide the median of three.
      auto* b = benchmark::RegisterBenchmark(name.c_str(), SweepCase, style, w, h, repeats);
      b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    }
  }
}

void PrintFamilyTable() {
  if (Results().empty()) return;
  std::printf("\n%-26s %-10s %6s %8s %8s  %s\n", "family", "size", "styles", "median", "worst",
              "at");
  for (const auto& [family, bySize] : Results())
    for (const auto& [size, styles] : bySize) {
      std::vector<double> medians;
      const Result* worst = nullptr;
      for (const auto& [style, r] : styles) {
        medians.push_back(r.Median);
        if (worst == nullptr || r.Worst > worst->Worst) worst = &r;
      }
      std::printf("%-26s %-10s %6zu %8.2f %8.2f  style %d at %d\n", family.c_str(), size.c_str(),
                  styles.size(), Median(medians), worst->Worst, worst->WorstStyle, worst->WorstAt);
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
