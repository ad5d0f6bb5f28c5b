// When the show's next transition starts, against when its interval ends,
// on pictures as the user keeps them: the show runner on a window in memory
// the size of a screen, its settings read from a saver folder, the picture
// files decoded from disk, the system clock.
//
// The folder is named by ORBEL_BENCH_SHOW (bench/interval_delay.sh makes it:
// 12-megapixel JPEGs, a one-second interval, quick transitions); without it
// the benchmarks are skipped.
//
// BM_IntervalDelay/<w>/<h>: each iteration is one interval, from its start
// (the timer switched on as a transition completes) to the first frame of
// the next transition. The manual time is the delay past the interval's
// end; counters:
//   x_frame    the delay over one frame at 60 Hz (16.7 ms): within 1 is
//              on time;
//   x_prepare  the delay over the time a whole load of the same picture
//              takes on a control of that size, measured in the same
//              iteration after the transition (what the interval's end
//              waited for while pictures were read in their turn).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>

#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "platform/headless/headless_pump.h"
#include "saver/run_orbelscreen.h"
#include "settings/settings_store.h"

namespace orbel {
namespace {

platform::HeadlessPump g_pump;
const bool g_pumpInstalled = (Application().SetPump(&g_pump), true);

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Pumps until done() or the deadline; false when the deadline passed.
template <typename F>
bool PumpUntil(F done, Clock::time_point deadline) {
  while (!done()) {
    if (Clock::now() > deadline) return false;
    ProcessMessages();
    WaitForMessage(1);
  }
  return true;
}

void BM_IntervalDelay(benchmark::State& state) {
  const char* folder = std::getenv("ORBEL_BENCH_SHOW");
  if (!folder || !*folder) {
    state.SkipWithError("ORBEL_BENCH_SHOW names no saver folder (see interval_delay.sh)");
    return;
  }
  LoadSettings(std::string(folder) + "/Show.002");
  const auto w = static_cast<int32_t>(state.range(0)), h = static_cast<int32_t>(state.range(1));
  platform::HeadlessWindow window(w, h, 0);
  TRunOrbelscreen runner(window, TShowWindow::kFullScreen);
  // The frames may be drawn on the transition's worker.
  std::atomic<bool> drawn{false};
  std::atomic<int64_t> firstFrame{0};
  runner.Control().OnBeforeNewFrame = [&](TCustomOrbelscreen*, TBitmap*, TBitmap*) {
    if (!drawn.exchange(true)) firstFrame = Clock::now().time_since_epoch().count();
  };
  // Where a whole load of the same picture is timed.
  TOrbelscreen loader(platform::SystemFileSystem());
  loader.SetAutoSize(false);
  loader.SetBounds(0, 0, w, h);
  const auto limit = [] { return Clock::now() + std::chrono::seconds(60); };
  const auto intervalRuns = [&] { return runner.Timer().Enabled() && !runner.Control().Busy(); };
  // The first picture and the first whole interval are not timed.
  if (!PumpUntil(intervalRuns, limit())) return state.SkipWithError("the show never started");
  double delays = 0, prepares = 0;
  for (auto _ : state) {
    if (!PumpUntil([&] { return !intervalRuns(); }, limit()) || !PumpUntil(intervalRuns, limit()))
      return state.SkipWithError("no transition");
    const Clock::time_point start = Clock::now();
    const auto interval = std::chrono::milliseconds(runner.Timer().Interval());
    drawn = false;
    if (!PumpUntil([&] { return drawn.load(); }, limit())) return state.SkipWithError("no frame");
    const Clock::time_point frame{Clock::duration(firstFrame.load())};
    const double delay = Seconds(frame - (start + interval));
    state.SetIterationTime(std::max(delay, 0.0));
    delays += delay;
    state.PauseTiming();
    if (!PumpUntil(intervalRuns, limit())) return state.SkipWithError("no end");
    const Clock::time_point p0 = Clock::now();
    (void)loader.LoadFromFile(runner.FileName());
    prepares += Seconds(Clock::now() - p0);
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["delay_ms"] = delays / n * 1000;
  state.counters["x_frame"] = delays / n / kFrameSeconds;
  state.counters["x_prepare"] = delays / prepares;
}
BENCHMARK(BM_IntervalDelay)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbel
