#!/usr/bin/env bash
# The picture-show control on a real window under Wine, 32- and 64-bit:
# control_demo.exe runs transitions (worker and loop pacing, rectangle,
# region and per-pixel styles) between two generated pictures and pauses at
# known frames. At each pause the screenshot must equal, pixel for pixel, the
# image the program expects (the composed frame mid-transition, the new
# picture at the end, the last frame after Stop, the previous picture kept
# under black pixels in transparent mode) and must differ from the images it
# names as wrong (the old and the new picture mid-transition and after Stop).
# Stop and destruction while a worker runs must not deadlock (the program
# would not reach its next pause).
#
# Then the program's pacing run prints, for Step 4 and Delay 30, how long a
# 25-step transition takes on each pacer and what a frame costs around its
# composition; those figures are reported, not asserted.
. "$(dirname "$0")/lib.sh"
wine_setup

# The names the program pauses at, in order.
PAUSES="start style5-worker-mid style5-worker-end style118-loop-mid style118-loop-end
style58-worker-mid style58-worker-end style120-loop-mid style120-loop-end stopped
after-stop-end transparent-end"

# differing_pixels SHOT EXPECTED: how many pixels of the display's top-left
# area (the size of EXPECTED) differ from EXPECTED.
differing_pixels() {
  local size
  size=$(identify -format '%wx%h' "$2") || return 1
  convert "$1" -crop "${size}+0+0" +repage "$1.crop.png" || return 1
  # compare prints the count on stderr and exits 1 when images differ.
  compare -metric AE "$1.crop.png" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1
}

run_arch() {
  local dir="$1" label="$2"
  local demo="$dir/tests/win32/control_demo.exe"
  [ -f "$demo" ] || fail "$label: $demo not built"
  local work="$WINE_TMP/$label"
  mkdir -p "$work"

  wine_start "$demo" check "$(winepath -w "$work" 2>/dev/null)"
  local pid=$WINE_PID name i n shot differ
  for name in $PAUSES; do
    # Generous: the first pause includes Wine starting the program, which
    # can be slow on a loaded machine.
    for i in $(seq 1 1800); do
      [ -e "$work/$name.ready" ] && break
      kill -0 "$pid" 2>/dev/null || fail "$label: control_demo ended before pausing at $name"
      sleep 0.1
    done
    [ -e "$work/$name.ready" ] || fail "$label: control_demo did not pause at $name"
    # The program holds the window still until it gets its answer; give the
    # display a moment to show the last paint.
    shot="$work/$name.png"
    n=""
    for i in $(seq 1 50); do
      shot "$shot"
      n=$(differing_pixels "$shot" "$work/$name.bmp")
      [ "$n" = "0" ] && break
      sleep 0.2
    done
    if [ "$n" != "0" ]; then
      # Keep the evidence: the work folder goes with the test's clean-up.
      local keep
      keep=$(mktemp -d /tmp/orbel-control-window.XXXXXX)
      cp "$shot" "$work/$name.bmp" "$keep/"
      fail "$label: $name: $n pixels differ from the expected image (screenshot and expected image kept in $keep)"
    fi
    for differ in "$work/$name".differ-*.bmp; do
      [ -e "$differ" ] || continue
      n=$(differing_pixels "$shot" "$differ")
      [[ "$n" =~ ^[0-9][0-9.e+]*$ ]] && [ "$n" != "0" ] ||
        fail "$label: $name: the window shows $(basename "$differ") where it must not"
    done
    touch "$work/$name.go"
    echo "$label: $name: ok"
  done
  for i in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$label: control_demo did not end after its last pause"
  local rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || fail "$label: control_demo ended with code $rc"

  local figures
  figures=$(wine_run 180 "$demo" pace) || fail "$label: pacing run failed"
  echo "$figures" | sed "s/^/$label: /"
  echo "$label: ok"
}

for_each_windows_build run_arch
