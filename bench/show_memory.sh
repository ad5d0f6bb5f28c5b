#!/usr/bin/env bash
# The peak resident set of the Linux show (imagesaver -root) on a private
# Xvfb display of 1920x1080 and of 3840x2160, showing three 12-megapixel
# JPEGs (4000x3000) in turn, as /usr/bin/time -f %M reports it. Prints one
# line per screen size: the runs' figures in KiB and their median in MiB.
#
#   bash bench/show_memory.sh [IMAGESAVER [RUNS [SECONDS]]]
set -u
. "$(dirname "$0")/../tests/support/x_display.sh"

saver="$(realpath "${1:-build/linux/src/app/sdl/imagesaver}")"
runs="${2:-3}"
seconds="${3:-25}"
[ -x "$saver" ] || { echo "show_memory.sh: $saver not built" >&2; exit 1; }
command -v convert >/dev/null || { echo "show_memory.sh: convert (ImageMagick) missing" >&2; exit 1; }

work=$(mktemp -d /tmp/orbel-show-memory.XXXXXX)
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$work"' EXIT
for i in 1 2 3; do
  convert -size 4000x3000 gradient:"rgb($((i * 60)),20,200)-rgb(250,$((i * 70)),10)" \
    -swirl $((i * 90)) -quality 90 "$work/pic$i.jpg"
done
printf '%s\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=5' 'BackgroundColor=0' \
  'Back_Mode_UseColor=1' '[Pictures]' 'pic1.jpg=1' 'pic2.jpg=1' 'pic3.jpg=1' >"$work/Show.002"

for size in 1920x1080 3840x2160; do
  start_private_display "$size" || { echo "show_memory.sh: no Xvfb at $size" >&2; exit 1; }
  figures=()
  for run in $(seq 1 "$runs"); do
    kib=$(cd "$work" && /usr/bin/time -f '%M' timeout "$seconds" "$saver" -root 2>&1 >/dev/null |
      tail -n 1)
    figures+=("$kib")
  done
  median=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  printf 'memory %s: %s KiB, median %.1f MiB\n' "$size" "${figures[*]}" \
    "$(awk -v k="$median" 'BEGIN { print k / 1024 }')"
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
done
