// What each [Extras] Monitors mode costs per transition frame on two
// 1920 x 1080 monitors side by side, against the classic saver on one, as
// a ratio measured in the same iteration.
//
// Every window of the mode's plan that hosts a show gets a control of the
// window's size holding a picture of that size (a picture prepared for the
// monitor fills it); one frame is one forward step of every show's
// transition (compose, invalidate, repaint into the window's surface),
// summed. A black window costs nothing per frame: it is painted once.
//
// Counter x_one_monitor: the mode's frame over the frame of one show on
// one 1920 x 1080 monitor. Arguments: the mode, then the style.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench_stage.h"
#include "components/application.h"
#include "hosts/headless/headless_window.h"
#include "pictureshow/orbelscreen.h"
#include "platform/headless/headless_pump.h"
#include "saver/monitor_layout.h"

namespace orbel {
namespace {

platform::HeadlessPump g_pump;
const bool g_pumpInstalled = (Application().SetPump(&g_pump), true);

constexpr int32_t kMonitorW = 1920, kMonitorH = 1080;

// One show's window, its transition held at a known progress.
struct Stage : BenchStage {
  Stage(Size size, TShowStyle style) : BenchStage(size) {
    ctl.SetStyle(style);
    ctl.SetManual(true);
    ctl.Picture().SetBitmap(Pattern(size.Width, size.Height, 0));
    ctl.Execute();  // held at 0
  }
};

std::vector<std::unique_ptr<Stage>> StagesOf(TMonitorMode mode, int32_t monitors,
                                             TShowStyle style) {
  std::vector<TMonitor> desk;
  for (int32_t i = 0; i < monitors; ++i)
    desk.push_back({Rect::FromXYWH(i * kMonitorW, 0, kMonitorW, kMonitorH), i == 0});
  std::vector<std::unique_ptr<Stage>> stages;
  for (const TSaverWindowPlan& w : PlanSaverWindows(mode, desk))
    if (w.Role != TWindowRole::kBlack)
      stages.push_back(std::make_unique<Stage>(w.Bounds.GetSize(), style));
  return stages;
}

// Back to 40 for every show (outside the timing: going back repaints
// everything), then the timed forward frame to 44 of every show.
double FrameSeconds(std::vector<std::unique_ptr<Stage>>& stages) {
  for (auto& s : stages) s->ctl.SetProgress(40);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto& s : stages) s->ctl.SetProgress(44);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_MonitorModeFrame(benchmark::State& state) {
  const auto mode = static_cast<TMonitorMode>(state.range(0));
  const auto style = static_cast<TShowStyle>(state.range(1));
  auto stages = StagesOf(mode, 2, style);
  auto baseline = StagesOf(TMonitorMode::kPrimaryOnly, 1, style);
  double frames = 0, baseFrames = 0;
  for (auto _ : state) {
    const double frame = FrameSeconds(stages);
    state.SetIterationTime(frame);
    frames += frame;
    state.PauseTiming();
    baseFrames += FrameSeconds(baseline);
    state.ResumeTiming();
  }
  state.counters["x_one_monitor"] = frames / baseFrames;
}
BENCHMARK(BM_MonitorModeFrame)
    ->ArgNames({"mode", "style"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {5, 100}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbel
