#!/usr/bin/env bash
# When the Windows saver's pictures come, under Wine: the saver run as the
# user runs it (Demo.scr /s) on the harness's private Xvfb display and
# fresh prefix (tests/wine/lib.sh), timed from outside by native watchers
# of the screen's middle, so the saver itself is the build as it ships.
#
#   ORBEL_WIN32_DIR=build/win32 bash bench/pictures_wine.sh MODE [NATIVE_BUILD_DIR [ARG]]
#
# MODE:
#   interval  the delay from the end of each interval to the next picture's
#             first frame on the screen, at 1920x1080 and 3840x2160: three
#             12-megapixel JPEGs (4000x3000) in list order, a two-second
#             interval, the instant style only (so a transition's first
#             frame is the whole new picture, whichever part the watcher
#             reads); the interval starts as a transition ends, so the
#             delay is the time between two changes of the screen less
#             the interval. ARG: seconds watched at each size (30).
#   first     from starting Demo.scr /s (one 12-megapixel JPEG, the
#             instant style) until the middle of the screen is lit,
#             against `orbeltool prepare` of the same picture for the same
#             screen as a native process; ARG runs each (5), medians.
#   idle      processor time (utime + stime from /proc) and voluntary
#             context switches (wake-ups) of the saver's process and of
#             wineserver while a picture stands, at 1920x1080, over ARG
#             seconds (60), from 10 s after the start, inside an interval
#             longer than the measure; first the same of wineserver over
#             ARG seconds before the saver starts (the prefix's desktop
#             and services alone).
#
# ORBEL_BEFORE_DIR may name another Windows build (say, of the branch the
# work started from): it is measured first at each size, labelled
# "before", and the builds alternate size by size on the same display.
#
# NATIVE_BUILD_DIR (build/linux) holds the watchers (bench/
# picture_change_probe, bench/first_picture_probe) and, for "first",
# tools/orbeltool/orbeltool unless ORBELTOOL names another. Each Windows
# build of ORBEL_WIN32_DIR / ORBEL_WIN64_DIR is measured in turn.
set -u
mode="${1:-}"
case "$mode" in
  interval | first | idle) ;;
  *) echo "usage: pictures_wine.sh interval|first|idle [NATIVE_BUILD_DIR [ARG]]" >&2; exit 2 ;;
esac
here="$(cd "$(dirname "$0")" && pwd)"
native="$(cd "${2:-$here/../build/linux}" && pwd)"
arg="${3:-}"
. "$here/../tests/wine/lib.sh"
command -v convert >/dev/null || fail "pictures_wine.sh: needs ImageMagick's convert"

change_probe="$native/bench/picture_change_probe"
first_probe="$native/bench/first_picture_probe"
tool="${ORBELTOOL:-$native/tools/orbeltool/orbeltool}"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# picture FILE N: a 12-megapixel JPEG, the N-th of the Linux benches'
# swirled gradients (N 1-3); each has another colour in its middle.
picture() {
  convert -size 4000x3000 gradient:"rgb($(($2 * 60)),20,200)-rgb(250,$(($2 * 70)),10)" \
    -swirl $(($2 * 90)) -quality 90 "$1"
}

# settings FILE INTERVAL PICTURES...: a saver's settings showing PICTURES
# in list order with the instant style only.
settings() {
  local file="$1" interval="$2" style
  shift 2
  {
    printf '%s\r\n' '[Set]' "ImageInterval=$interval" 'EffectSpeed2=5' 'BackgroundColor=0' \
      'Back_Mode_UseColor=1' 'RandomImage=0' 'ShowSplash=0' '[Pictures]'
    printf '%s=1\r\n' "$@"
    printf '[Transitions]\r\n'
    for style in $(seq 1 127); do printf '%s=0\r\n' $((style * 3)); done
  } >"$file"
}

# saver_end [PID]: ends the saver started as PID (when given) and waits
# until no program of the prefix runs Demo.scr any more.
saver_end() {
  [ -n "${1:-}" ] && saver_stop "$1"
  local i
  for i in $(seq 1 100); do
    [ -z "$(prefix_process 'Demo.scr')" ] && return 0
    sleep 0.1
  done
  kill -9 $(prefix_process 'Demo.scr') 2>/dev/null
}

# ---- interval: the delay past each interval's end ---------------------------

interval_run() {
  local dir="$1" label="$2" size="$3" seconds="${arg:-30}" show="$WINE_TMP/show-$2-$3"
  saver_copy "$dir" "$show" Demo
  for i in 1 2 3; do cp "$WINE_TMP/pic$i.jpg" "$show/"; done
  settings "$show/Demo.002" 2 pic1.jpg pic2.jpg pic3.jpg
  echo "== $label $size, load: $(load)"
  SAVER_STDERR=/dev/null saver_start "$show" Demo /s
  "$change_probe" "$seconds" >"$show/changes"
  saver_end "$SAVER_PID"
  # A change within 300 ms of the one before is the same transition (a
  # frame read half painted); the first picture and the interval after it
  # are not timed (the show's start), then each gap less the interval.
  awk -v interval=2000 '
    $2 == "000000" && NR == 1 { next }
    { t = $1 }
    n == 0 || t - last > 300 { starts[++n] = t; ends[n] = t }
    { ends[n] = t; last = t }
    END {
      for (i = 3; i <= n; i++) {
        d = starts[i] - ends[i - 1] - interval
        printf "interval %d: %.1f ms (%.2f frames)\n", i - 2, d, d / (1000 / 60)
        sum += d; k++
      }
      if (k) printf "mean of %d: %.1f ms (%.2f frames at 60 Hz)\n", k, sum / k, sum / k / (1000 / 60)
      else print "no interval timed"
    }' "$show/changes"
}

# ---- first: the saver's start to its first picture --------------------------

first_runs() {
  local dir="$1" label="$2" size="$3" runs="${arg:-5}" show="$WINE_TMP/first-$2-$3" t0 t1 run
  saver_copy "$dir" "$show" Demo
  cp "$WINE_TMP/pic1.jpg" "$show/pic.jpg"
  settings "$show/Demo.002" 60 pic.jpg
  echo "== $label $size, load: $(load)"
  : >"$show/shown"
  : >"$show/prepared"
  for run in $(seq 1 "$runs"); do
    shown=$(cd "$show" && WINEDEBUG=-all "$first_probe" 30000 wine Demo.scr /s 2>/dev/null)
    saver_end
    t0=$(date +%s%N)
    (cd "$show" && "$tool" prepare --saver "$show/Demo.scr" --screen "$size" pic.jpg \
      "$show/out.bmp" >/dev/null 2>&1) || fail "$label: orbeltool prepare failed"
    t1=$(date +%s%N)
    [[ "$shown" =~ ^[0-9.]+$ ]] || fail "$label: no picture within 30 s ($shown)"
    prepared=$(echo "scale=1; ($t1 - $t0) / 1000000" | bc)
    echo "run $run: first picture $shown ms, orbeltool prepare $prepared ms"
    echo "$shown" >>"$show/shown"
    echo "$prepared" >>"$show/prepared"
  done
  s=$(median <"$show/shown")
  p=$(median <"$show/prepared")
  echo "median: first picture $s ms, orbeltool prepare $p ms, ratio $(echo "scale=2; $s / $p" | bc)"
}

# ---- idle: the processor while a picture stands ------------------------------

cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakes() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }

idle_run() {
  local dir="$1" label="$2" seconds="${arg:-60}" show="$WINE_TMP/idle-$2"
  saver_copy "$dir" "$show" Demo
  cp "$WINE_TMP/pic1.jpg" "$show/pic.jpg"
  settings "$show/Demo.002" $((seconds + 60)) pic.jpg
  echo "== $label 1920x1080, load: $(load)"
  local saver server
  server=$(prefix_process 'wineserver' | head -n 1)
  [ -n "$server" ] || fail "$label: no wineserver process"
  # What the prefix's own programs (the desktop, its services) cost the
  # server without a saver: the share of the figures below that is not
  # the saver's.
  local q0c q0w q1c q1w t0 t1
  q0c=$(cpu "$server") q0w=$(wakes "$server") t0=$(date +%s%N)
  sleep "$seconds"
  q1c=$(cpu "$server") q1w=$(wakes "$server") t1=$(date +%s%N)
  SAVER_STDERR=/dev/null saver_start "$show" Demo /s
  sleep 10
  saver=$(saver_process Demo)
  [ -n "$saver" ] || fail "$label: no saver process"
  [ "$("$change_probe" 0.01 | head -n 1 | cut -d' ' -f2)" != 000000 ] ||
    fail "$label: the picture is not on the screen 10 s after the start"
  local c0s c0w w0s w0w c1s c1w w1s w1w hz wall
  hz=$(getconf CLK_TCK)
  wall=$(echo "scale=3; ($t1 - $t0) / 1000000000" | bc)
  report() {
    awk -v what="$1" -v ticks="$2" -v wakes="$3" -v hz="$hz" -v wall="$wall" 'BEGIN {
      printf "%s: processor %.3f %% of a core (%d ticks of 1/%d s), wake-ups %.1f a second\n",
        what, 100 * ticks / hz / wall, ticks, hz, wakes / wall }'
  }
  echo "without the saver, over $wall s:"
  report "  wineserver" $((q1c - q0c)) $((q1w - q0w))
  c0s=$(cpu "$saver") c0w=$(cpu "$server") w0s=$(wakes "$saver") w0w=$(wakes "$server")
  t0=$(date +%s%N)
  sleep "$seconds"
  c1s=$(cpu "$saver") c1w=$(cpu "$server") w1s=$(wakes "$saver") w1w=$(wakes "$server")
  t1=$(date +%s%N)
  saver_end "$SAVER_PID"
  wall=$(echo "scale=3; ($t1 - $t0) / 1000000000" | bc)
  echo "with the saver's picture standing, over $wall s:"
  report "  saver     " $((c1s - c0s)) $((w1s - w0s))
  report "  wineserver" $((c1w - c0w)) $((w1w - w0w))
  report "  both      " $((c1s - c0s + c1w - c0w)) $((w1s - w0s + w1w - w0w))
}

# ---- the run -----------------------------------------------------------------

case "$mode" in
  interval) need=("$change_probe") sizes="1920x1080 3840x2160" ;;
  first) need=("$first_probe" "$tool") sizes="1920x1080 3840x2160" ;;
  idle) need=("$change_probe") sizes="1920x1080" ;;
esac
for p in "${need[@]}"; do [ -x "$p" ] || fail "pictures_wine.sh: $p not built"; done

for size in $sizes; do
  wine_setup "$size"
  for i in 1 2 3; do picture "$WINE_TMP/pic$i.jpg" "$i"; done
  measure() {
    case "$mode" in
      interval) interval_run "$1" "$2" "$size" ;;
      first) first_runs "$1" "$2" "$size" ;;
      idle) idle_run "$1" "$2" ;;
    esac
  }
  [ -n "${ORBEL_BEFORE_DIR:-}" ] && measure "$(cd "$ORBEL_BEFORE_DIR" && pwd)" before
  for_each_windows_build measure
  wine_cleanup
  trap - EXIT
  WINEPREFIX="" WINE_TMP="" XVFB_PID=""
done
