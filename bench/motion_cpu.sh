#!/usr/bin/env bash
# What the picture's motion between transitions ([Extras] Motion) costs the
# processor: a saver shows one full-screen photo with a long ImageInterval,
# and the processor time of its process (utime + stime, all threads) is
# taken over SECONDS of the interval, once the first transition has ended,
# with Motion=1 at MotionFps=25 and, as the baseline of the same run, with
# Motion=0. The X server's (or wineserver's) time over the same seconds is
# printed beside it: the frames reach the screen through it.
#
#   - imagesaver -root on a private Xvfb display of 1920x1080 and 3840x2160;
#   - with ORBEL_WIN32_DIR set, the 32-bit ImageSaver.scr /s under Wine at
#     1920x1080 (its own display and prefix, tests/wine/lib.sh).
#
#   [ORBEL_WIN32_DIR=build/win32] bash bench/motion_cpu.sh [BUILD_DIR [SECONDS]]
set -u
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-build/linux}" && pwd)"
seconds="${2:-20}"
settle=10  # the first picture loaded and its transition over
command -v convert >/dev/null || { echo "motion_cpu.sh: needs ImageMagick's convert" >&2; exit 1; }

# ticks PID: utime + stime of the process, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# settings FOLDER MOTION: the saver's settings file, FOLDER/Show.002.
settings() {
  printf '%s\r\n' '[Set]' "ImageInterval=$((settle + seconds + 60))" 'EffectSpeed2=3' \
    'ImageSize=1' 'BackgroundColor=0' 'Back_Mode_UseColor=1' 'ShowSplash=0' '[Pictures]' \
    'pic.jpg=1' '[Extras]' "Motion=$2" 'MotionFps=25' 'MotionZoom=12' >"$1/Show.002"
}

# photo FOLDER WxH: a photo-like JPEG of the screen's size, FOLDER/pic.jpg.
photo() {
  convert -size "$2" gradient:"rgb(200,120,40)-rgb(40,220,250)" -swirl 200 \
    \( -size "$2" plasma:fractal -blur 0x2 \) -compose overlay -composite -quality 90 \
    "$1/pic.jpg"
}

# measure LABEL PID OTHER-PID: waits for the first transition to end, then
# prints both processes' processor time over SECONDS as % of one core.
measure() {
  local label="$1" pid="$2" other="$3" c0 o0 t0 c1 o1 t1 hz wall
  sleep "$settle"
  kill -0 "$pid" 2>/dev/null || { echo "$label: the saver ended early" >&2; return 1; }
  c0=$(ticks "$pid") o0=$(ticks "$other") t0=$(date +%s%N)
  sleep "$seconds"
  c1=$(ticks "$pid") o1=$(ticks "$other") t1=$(date +%s%N)
  hz=$(getconf CLK_TCK)
  wall=$(echo "scale=3; ($t1 - $t0) / 1000000000" | bc)
  printf '%-28s saver %6s %% of a core, %s %6s %% (over %s s, load %s)\n' "$label" \
    "$(echo "scale=1; 100 * ($c1 - $c0) / $hz / $wall" | bc)" "$4" \
    "$(echo "scale=1; 100 * ($o1 - $o0) / $hz / $wall" | bc)" "$wall" \
    "$(cut -d' ' -f1 /proc/loadavg)"
}

native() {
  . "$here/../tests/support/x_display.sh"
  # Globals of this subshell: the trap reads them at its end.
  local saver="$build/src/app/sdl/imagesaver" size motion
  [ -x "$saver" ] || { echo "motion_cpu.sh: $saver not built" >&2; return 1; }
  show="$(mktemp -d)"
  pid=""
  trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$show"' EXIT
  for size in 1920x1080 3840x2160; do
    start_private_display "$size" || { echo "motion_cpu.sh: no Xvfb at $size" >&2; return 1; }
    photo "$show" "$size"
    for motion in 0 1; do
      settings "$show" "$motion"
      (cd "$show" && exec "$saver" -root) &
      pid=$!
      measure "native $size Motion=$motion" "$pid" "$XVFB_PID" Xvfb
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
      pid=""
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  done
}

wine32() {
  . "$here/../tests/wine/lib.sh"
  export WINEARCH=win32
  wine_setup 1920x1080
  local folder="$WINE_TMP/show" motion server
  saver_copy "$ORBEL_WIN32_DIR" "$folder" Show
  photo "$folder" 1920x1080
  for motion in 0 1; do
    settings "$folder" "$motion"
    SAVER_STDERR="$WINE_TMP/saver.err" saver_start "$folder" Show /s
    server=$(prefix_process wineserver | head -n 1)
    measure "wine32 1920x1080 Motion=$motion" "$SAVER_PID" "${server:-0}" wineserver
    saver_stop "$SAVER_PID"
  done
}

echo "motion_cpu: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
(native) || exit 1
if [ -n "${ORBEL_WIN32_DIR:-}" ]; then
  ORBEL_WIN32_DIR="$(cd "$ORBEL_WIN32_DIR" && pwd)"
  (wine32) || exit 1
fi
