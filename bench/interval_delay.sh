#!/usr/bin/env bash
# The delay from the end of the show's interval to the first frame of its
# next transition (bench/interval_bench.cpp), at 1920x1080 and 3840x2160,
# on three 12-megapixel JPEGs (4000x3000) read from a saver folder made
# here: a two-second interval, quick transitions, pictures in list order.
#
#   bash bench/interval_delay.sh [BUILD_DIR [BENCH-ARGS...]]
set -eu
build="${1:-build/linux}"
shift $(($# < 1 ? $# : 1))
bench="$build/bench/interval_bench"
[ -x "$bench" ] || { echo "interval_delay.sh: $bench not built" >&2; exit 1; }
command -v convert >/dev/null || { echo "interval_delay.sh: needs ImageMagick's convert" >&2; exit 1; }

show="$(mktemp -d)"
trap 'rm -rf "$show"' EXIT
for i in 1 2 3; do
  convert -size 4000x3000 gradient:"rgb($((i * 60)),20,200)-rgb(250,$((i * 70)),10)" \
    -swirl $((i * 90)) -quality 90 "$show/pic$i.jpg"
done
printf '%s\r\n' '[Set]' 'ImageInterval=2' 'EffectSpeed2=1' 'BackgroundColor=0' \
  'Back_Mode_UseColor=1' 'RandomImage=0' '[Pictures]' \
  "$show/pic1.jpg=1" "$show/pic2.jpg=1" "$show/pic3.jpg=1" > "$show/Show.002"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
ORBEL_BENCH_SHOW="$show" "$bench" "$@"
