// Frame pacing of the transition driver and the cost of the control around
// the composition of a frame, each as a ratio to a baseline of the same run.
//
// BM_Pacing: one whole transition of Step 4 and Delay 30 on the system
// clock (25 steps, the first 24 at least 30 ms apart, so at least 720 ms).
// Counters:
//   x_rule_minimum  the measured time / 720 ms;
//   cpu_per_wall    the process's processor time over the transition's
//                   wall time (both threads when a worker drives);
//   outside_frames  the processor time spent outside composing and
//                   painting, over the wall time: the transition's
//                   processor time less that of the same 25 frames drawn
//                   back to back in the same iteration. Pacing should cost
//                   nothing, so this stays near 0.
//
// BM_IdleShow: a shown picture and a one-second timer on the pump, the
// program waiting for messages as a message loop does between transitions,
// for one second. Counter cpu_per_wall as above (an idle saver: ~0).
//
// BM_FrameCost: one forward frame through the control (SetProgress: compose,
// invalidate the changed area, repaint it into the back buffer, copy that
// area to the window surface) against the composition alone of the same
// frame, timed in the same iteration. Counter x_compose = frame / compose;
// the manual time is the whole frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "bench_stage.h"
#include "components/application.h"
#include "components/timer.h"
#include "hosts/headless/headless_window.h"
#include "pictureshow/compositor/compose_frame.h"
#include "pictureshow/orbelscreen.h"
#include "platform/headless/headless_pump.h"

namespace orbel {
namespace {

// The benchmarks run on the headless pump, made on the thread that runs
// main (static initialisation) and installed before the first benchmark.
platform::HeadlessPump g_pump;
const bool g_pumpInstalled = (Application().SetPump(&g_pump), true);

constexpr int32_t kWindowW = 1024, kWindowH = 768, kPicW = 800, kPicH = 600;

struct Stage : BenchStage {
  Stage() : BenchStage({kWindowW, kWindowH}) {}
};

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor time of the transition's 25 frames drawn back to back,
// held by hand: composing, invalidating, painting, and nothing else.
double FramesCpu(Stage& s, const Bitmap& picture) {
  s.ctl.SetManual(true);
  s.ctl.Picture().SetBitmap(picture);
  const double c0 = ProcessCpuSeconds();
  s.ctl.Execute();  // the frame at 0
  for (uint32_t p = 4; p <= 100; p += 4) s.ctl.SetProgress(p);
  const double took = ProcessCpuSeconds() - c0;
  s.ctl.Stop();
  s.ctl.SetManual(false);
  return took;
}

void BM_Pacing(benchmark::State& state) {
  const bool threaded = state.range(0) != 0;
  Stage s;
  s.ctl.SetThreaded(threaded);
  s.ctl.SetStep(4);
  s.ctl.SetDelay(30);
  s.ctl.SetStyle(5);
  const Bitmap pictures[2] = {Pattern(kPicW, kPicH, 0), Pattern(kPicW, kPicH, 90)};
  int n = 0;
  double total = 0, cpu = 0, outside = 0;
  for (auto _ : state) {
    s.ctl.Picture().SetBitmap(pictures[n++ % 2]);
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ProcessCpuSeconds();
    s.ctl.Execute();
    while (s.ctl.Busy()) {
      WaitForMessage(100);
      ProcessMessages();
    }
    const double took = Seconds(std::chrono::steady_clock::now() - t0);
    const double tookCpu = ProcessCpuSeconds() - c0;
    state.SetIterationTime(took);
    state.PauseTiming();
    const double frames = FramesCpu(s, pictures[n++ % 2]);
    state.ResumeTiming();
    total += took;
    cpu += tookCpu;
    outside += std::max(0.0, tookCpu - frames);
  }
  state.counters["x_rule_minimum"] = total / static_cast<double>(state.iterations()) / 0.720;
  state.counters["cpu_per_wall"] = cpu / total;
  state.counters["outside_frames"] = outside / total;
}
BENCHMARK(BM_Pacing)
    ->ArgName("threaded")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_IdleShow(benchmark::State& state) {
  Stage s;
  s.ctl.SetStyle(5);
  s.ctl.SetStep(100);
  s.ctl.SetDelay(0);
  s.ctl.Picture().SetBitmap(Pattern(kPicW, kPicH, 0));
  s.ctl.Execute();
  while (s.ctl.Busy()) {
    WaitForMessage(100);
    ProcessMessages();
  }
  int fired = 0;
  TTimer next;
  next.SetInterval(1000);
  next.SetOnTimer([&fired](TTimer*) { ++fired; });
  next.SetEnabled(true);
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ProcessCpuSeconds();
    const auto end = t0 + std::chrono::seconds(1);
    for (auto now = t0; now < end; now = std::chrono::steady_clock::now()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
      WaitForMessage(static_cast<uint32_t>(left) + 1);
      ProcessMessages();
    }
    const double took = Seconds(std::chrono::steady_clock::now() - t0);
    cpu += ProcessCpuSeconds() - c0;
    wall += took;
    state.SetIterationTime(took);
  }
  next.SetEnabled(false);
  state.counters["cpu_per_wall"] = cpu / wall;
  state.counters["timer_fired"] = fired;
}
BENCHMARK(BM_IdleShow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FrameCost(benchmark::State& state) {
  const auto style = static_cast<TShowStyle>(state.range(0));
  Stage s;
  s.ctl.SetStyle(style);
  s.ctl.SetManual(true);
  s.ctl.Picture().SetBitmap(Pattern(kPicW, kPicH, 0));
  s.ctl.Execute();  // held at 0
  const Bitmap oldCopy = s.ctl.OldBitmap()->Pixels();
  const Bitmap newCopy = s.ctl.NewBitmap()->Pixels();
  Bitmap screenCopy(kPicW, kPicH);

  double frames = 0, composes = 0;
  for (auto _ : state) {
    // Back to 40 (outside the timing: going back repaints everything), then
    // the measured forward frame to 44.
    s.ctl.SetProgress(40);
    uint8_t progress = 44;
    const auto c0 = std::chrono::steady_clock::now();
    (void)ComposeFrame({oldCopy, newCopy, screenCopy, progress, s.ctl.Step(), style}, {});
    const auto c1 = std::chrono::steady_clock::now();
    s.ctl.SetProgress(44);
    const auto c2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(screenCopy.Data());
    const double compose = Seconds(c1 - c0), frame = Seconds(c2 - c1);
    state.SetIterationTime(frame);
    composes += compose;
    frames += frame;
  }
  s.ctl.Stop();
  state.counters["x_compose"] = frames / composes;
  state.counters["compose_us"] = 1e6 * composes / static_cast<double>(state.iterations());
}
// 5: a wipe (only a strip of the picture changes); 118: a cross-fade (the
// whole picture changes); 58: a curved wipe (a region style).
BENCHMARK(BM_FrameCost)
    ->ArgName("style")
    ->Arg(5)
    ->Arg(118)
    ->Arg(58)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbel
