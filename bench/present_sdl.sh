#!/usr/bin/env bash
# Runs sdl_present_bench (bench/sdl_present_bench.cpp) on a private Xvfb
# display of 1920x1080 and of 3840x2160: what presenting the show's frames
# costs the Linux front end, full screen.
#
# At each size the bench runs REPEATS times, each time twice in turn: with
# SDL's texture framebuffer (SDL_FRAMEBUFFER_ACCELERATION=1, how SDL puts
# an X11 window surface on the screen by default) and with the setting the
# front end makes (X11's own framebuffer). The X server's pid is handed on,
# so the bench reports its processor time too. Extra arguments go to the
# bench, e.g. --benchmark_filter=Transition.
#
#   bash bench/present_sdl.sh [BUILD_DIR [REPEATS [BENCH-ARGS...]]]
set -u
. "$(dirname "$0")/../tests/support/x_display.sh"

build="${1:-build/linux}"
repeats="${2:-3}"
shift $(($# < 2 ? $# : 2))
bench="$build/bench/sdl_present_bench"
[ -x "$bench" ] || { echo "present_sdl.sh: $bench not built" >&2; exit 1; }

trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null' EXIT

for size in 1920x1080 3840x2160; do
  start_private_display "$size" || { echo "present_sdl.sh: no Xvfb at $size" >&2; exit 1; }
  echo "== $size, load: $(cut -d' ' -f1-3 /proc/loadavg)"
  for run in $(seq 1 "$repeats"); do
    for accel in 1 default; do
      echo "-- run $run, framebuffer: $accel"
      if [ "$accel" = default ]; then
        env -u SDL_FRAMEBUFFER_ACCELERATION ORBEL_XVFB_PID="$XVFB_PID" "$bench" "$@" 2>&1
      else
        SDL_FRAMEBUFFER_ACCELERATION=1 ORBEL_XVFB_PID="$XVFB_PID" "$bench" "$@" 2>&1
      fi | grep -E '^(window|FullFrame|PresentAlone|UpdateRects|FrameCpu|Transition)'
    done
  done
  echo "== $size done, load: $(cut -d' ' -f1-3 /proc/loadavg)"
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
done
