#!/usr/bin/env bash
# What the Linux show costs while a picture stands: imagesaver -root on a
# private Xvfb display of 1920x1080, a 12-megapixel JPEG shown, then the
# processor time of the process (all its threads) and how often its
# threads woke (voluntary context switches) over SECONDS, measured once the
# first transition has long ended and well inside a longer interval.
#
#   bash bench/idle_cpu.sh [BUILD_DIR [SECONDS]]
set -u
. "$(dirname "$0")/../tests/support/x_display.sh"
build="$(cd "${1:-build/linux}" && pwd)"
seconds="${2:-60}"
saver="$build/src/app/sdl/imagesaver"
[ -x "$saver" ] || { echo "idle_cpu.sh: $saver not built" >&2; exit 1; }
command -v convert >/dev/null || { echo "idle_cpu.sh: needs ImageMagick's convert" >&2; exit 1; }

show="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$show"' EXIT
convert -size 4000x3000 gradient:"rgb(200,120,40)-rgb(40,220,250)" -swirl 120 -quality 90 \
  "$show/pic.jpg"
printf '%s\r\n' '[Set]' "ImageInterval=$((seconds + 60))" 'EffectSpeed2=3' 'BackgroundColor=0' \
  'Back_Mode_UseColor=1' 'ShowSplash=0' '[Pictures]' 'pic.jpg=1' > "$show/Show.002"

start_private_display 1920x1080 || { echo "idle_cpu.sh: no Xvfb" >&2; exit 1; }
(cd "$show" && exec "$saver" -root) &
pid=$!
sleep 10
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
switches() { cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
c0=$(cpu); w0=$(switches); t0=$(date +%s%N)
sleep "$seconds"
c1=$(cpu); w1=$(switches); t1=$(date +%s%N)
hz=$(getconf CLK_TCK)
wall=$(echo "scale=3; ($t1 - $t0) / 1000000000" | bc)
echo "over ${wall} s: processor $(echo "scale=3; 100 * ($c1 - $c0) / $hz / $wall" | bc) % of a core" \
  "($((c1 - c0)) ticks of 1/$hz s), wake-ups $(echo "scale=1; ($w1 - $w0) / $wall" | bc) a second"
