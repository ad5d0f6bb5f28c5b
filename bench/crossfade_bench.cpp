// The cross-fade (style 118) of a whole transition against ffmpeg's xfade
// filter doing the same blend: 100 frames of 1920 x 1080 (and 3840 x 2160)
// going from one picture to another, one thread each.
//
// Ours: ComposeFrame at positions 1..100 (Step 1), the thread's processor
// time. ffmpeg's: the processor time of `ffmpeg -filter_complex xfade`
// over two generated pictures (lavfi colour sources in gbrp, its 8-bit
// three-channel format) written to the null muxer, less that of the same
// command passing the pictures through without xfade, so only the blend is
// counted; medians of three runs. Counter x_xfade is ours over xfade's
// (below 1: ours is cheaper); 0 when ffmpeg is not installed.
//
//   build/linux/bench/crossfade_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_stage.h"
#include "child_time.h"
#include "pictureshow/compositor/compose_frame.h"
#include "thread_clock.h"

namespace orbel {
namespace {

constexpr int kFrames = 100;
constexpr TShowStyle kCrossFade = 118;

// ffmpeg making kFrames frames of w x h from two colour sources, through
// filter.
double FfmpegSeconds(int32_t w, int32_t h, const std::string& filter) {
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  auto source = [&](const char* colour) {
    return "color=c=" + std::string(colour) + ":s=" + size + ":r=" + std::to_string(kFrames) +
           ":d=1,format=gbrp";
  };
  return ChildSeconds({"ffmpeg",
                       "-nostdin",
                       "-hide_banner",
                       "-loglevel",
                       "error",
                       "-threads",
                       "1",
                       "-filter_threads",
                       "1",
                       "-filter_complex_threads",
                       "1",
                       "-f",
                       "lavfi",
                       "-i",
                       source("0x3060c0"),
                       "-f",
                       "lavfi",
                       "-i",
                       source("0xe0a020"),
                       "-filter_complex",
                       filter,
                       "-map",
                       "[v]",
                       "-frames:v",
                       std::to_string(kFrames),
                       "-f",
                       "null",
                       "-"});
}

// The blend alone: xfade's run less the pass-through's; 0 without ffmpeg.
double XfadeSeconds(int32_t w, int32_t h) {
  std::vector<double> blend;
  for (int i = 0; i < 3; ++i) {
    const double fade = FfmpegSeconds(w, h, "[0][1]xfade=transition=fade:duration=1:offset=0[v]");
    const double pass = FfmpegSeconds(w, h, "[1]nullsink;[0]null[v]");
    if (fade <= 0 || pass <= 0) return 0;
    blend.push_back(std::max(fade - pass, 1e-9));
  }
  return Median(blend);
}

void CrossFade(benchmark::State& state, int32_t w, int32_t h) {
  const Bitmap oldPicture = Pattern(w, h, 1), newPicture = Pattern(w, h, 2);
  Bitmap screen(w, h);
  const FrameEvents events;
  std::vector<double> ours;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    for (int progress = 1; progress <= kFrames; ++progress) {
      const FrameInput in{oldPicture, newPicture, screen, static_cast<uint8_t>(progress),
                          1,          kCrossFade};
      benchmark::DoNotOptimize(ComposeFrame(in, events).Drawn);
    }
    benchmark::ClobberMemory();
    ours.push_back(ThreadCpuSeconds() - start);
  }
  const double xfade = XfadeSeconds(w, h);
  state.counters["transition_ms"] = 1e3 * Median(ours);
  state.counters["xfade_ms"] = 1e3 * xfade;
  state.counters["x_xfade"] = xfade > 0 ? Median(ours) / xfade : 0;
}

BENCHMARK_CAPTURE(CrossFade, 1920x1080, 1920, 1080)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(CrossFade, 3840x2160, 3840, 2160)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orbel
