#!/usr/bin/env bash
# The time from the Linux saver's start (imagesaver -root) to its first
# picture on the screen, against the time `orbeltool prepare` takes, as a
# process, to read and prepare the same picture for the same screen and
# write it out: at 1920x1080 and 3840x2160 on a private Xvfb display, one
# 12-megapixel JPEG (4000x3000) shown by the instant style, RUNS times
# each, alternated. Prints each run and the medians, and their ratio.
#
#   bash bench/first_picture.sh [BUILD_DIR [RUNS]]
set -u
. "$(dirname "$0")/../tests/support/x_display.sh"
build="$(cd "${1:-build/linux}" && pwd)"
runs="${2:-5}"
saver="$build/src/app/sdl/imagesaver"
tool="$build/tools/orbeltool/orbeltool"
probe="$build/bench/first_picture_probe"
for p in "$saver" "$tool" "$probe"; do
  [ -x "$p" ] || { echo "first_picture.sh: $p not built" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "first_picture.sh: needs ImageMagick's convert" >&2; exit 1; }

show="$(mktemp -d)"
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$show"' EXIT
convert -size 4000x3000 gradient:"rgb(200,120,40)-rgb(40,220,250)" -swirl 120 -quality 90 \
  "$show/pic.jpg"
{
  printf '%s\r\n' '[Set]' 'ImageInterval=60' 'EffectSpeed2=5' 'BackgroundColor=0' \
    'Back_Mode_UseColor=1' 'ShowSplash=0' '[Pictures]' 'pic.jpg=1' '[Transitions]'
  for style in $(seq 1 127); do printf '%s=0\r\n' $((style * 3)); done
} > "$show/Show.002"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms_of() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo "scale=1; ($t1 - $t0) / 1000000" | bc
}

for size in 1920x1080 3840x2160; do
  start_private_display "$size" || { echo "first_picture.sh: no Xvfb at $size" >&2; exit 1; }
  echo "== $size, load: $(cut -d' ' -f1-3 /proc/loadavg)"
  : > "$show/shown"
  : > "$show/prepared"
  for run in $(seq 1 "$runs"); do
    shown=$(cd "$show" && "$probe" 20000 "$saver" -root)
    prepared=$(cd "$show" && ms_of "$tool" prepare --saver "$show/Show.scr" --screen "$size" \
      pic.jpg "$show/out.bmp")
    echo "run $run: first picture $shown ms, orbeltool prepare $prepared ms"
    echo "$shown" >> "$show/shown"
    echo "$prepared" >> "$show/prepared"
  done
  s=$(median < "$show/shown")
  p=$(median < "$show/prepared")
  echo "median: first picture $s ms, orbeltool prepare $p ms, ratio $(echo "scale=2; $s / $p" | bc)"
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
done
