#!/usr/bin/env bash
# The monitor's resolution changes under `imagesaver -root`: on an Xorg
# server with the dummy driver (Xvfb's screen cannot change its size), one
# monitor goes from 1024x768 to 800x600 and back with xrandr while a show
# runs. Each time the show's window covers the monitor again within a few
# seconds, the show goes on to its picture prepared for the new size (what
# orbeltool prepare gives for it), the screen is never black, and the
# program ends cleanly on SIGTERM.
#
# Xorg starts only for root here: run as another user the test is skipped
# (exit code 77).
#
# Usage: resolution_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2") src=$(realpath "$3")
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: starting Xorg with a configuration of our own needs root"
  exit 77
fi
for program in Xorg xrandr; do
  command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh)"
done

# DUMMY0 is the monitor.
start_dummy_display || fail "Xorg with the dummy driver did not start"
# One client stays connected, so the server never resets between programs.
xprop -root -spy >/dev/null 2>&1 &
CLEANUP_PIDS+=($!)

resolution() {
  xrandr --output DUMMY0 --mode "$1" || fail "xrandr could not set $1"
}
resolution 1024x768

saver="$TMP/saver"
mkdir -p "$saver"
# One picture larger than both sizes, twice: a transition every two
# seconds, and each settled screen shows the picture fitted to the monitor.
cp "$src/samples/Demo/meadow.jpg" "$saver/"
cp "$src/samples/Demo/meadow.jpg" "$saver/meadow2.jpg"
printf '%s\n' '[Set]' 'ImageInterval=2' 'EffectSpeed2=1' 'RandomImage=0' \
  'BackgroundColor=3676224' 'Back_Mode_UseColor=1' '[Pictures]' 'meadow.jpg=1' 'meadow2.jpg=1' \
  >"$saver/Show.002"
BACKGROUND='#401838'  # BackgroundColor, as RGB
# content FILE: the picture without the background colour around it, as
# WIDTH HEIGHT HASH. What a show pads its pictures with and where it
# places them depend on the pictures before; the picture itself does not.
content() {
  convert "$1" -bordercolor "$BACKGROUND" -border 1 -trim +repage "$TMP/content.png" 2>/dev/null
  echo "$(identify -format '%w %h' "$TMP/content.png") $(picture_hash "$TMP/content.png")"
}
# shows WxH SECONDS: the screen shows, centred, the picture prepared for
# WxH in time (around it, outside the picture, may stay what was there
# before); it is never black (every pixel 0) on the way.
shows() {
  local w=${1%x*} h=${1#*x} cw ch want i
  (cd "$saver" && "$orbeltool" prepare --saver Show.002 --screen "$1" meadow.jpg \
    "$TMP/ref.png" >/dev/null) || fail "orbeltool prepare failed at $1"
  read -r cw ch want < <(content "$TMP/ref.png")
  for i in $(seq 1 $(($2 * 4))); do
    import -display "$DISPLAY" -window root "$TMP/shot.png" 2>/dev/null
    convert "$TMP/shot.png" -crop "${cw}x$ch+$(((w - cw) / 2))+$(((h - ch) / 2))" +repage \
      "$TMP/centre.png"
    [ "$(picture_hash "$TMP/centre.png")" = "$want" ] && return 0
    [ "$(convert "$TMP/shot.png" -format '%[fx:maxima]' info:)" = 0 ] && fail "the screen went black"
    sleep 0.25
  done
  return 1
}
# covers WxH: the show's window lies over the whole monitor within 5 s.
covers() {
  local i geometry=""
  for i in $(seq 1 25); do
    geometry=$(xwininfo -id "$window" 2>/dev/null |
      awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
           /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
    [ "$geometry" = "$1+0+0" ] && return 0
    sleep 0.2
  done
  fail "the window is $geometry, not over the monitor of $1"
}

(cd "$saver" && exec "$imagesaver" -root) 2>"$TMP/stderr" &
PID=$!
CLEANUP_PIDS+=("$PID")
window=$(wait_for_window '^Screen Show$') || fail "no window: $(head -c 300 "$TMP/stderr")"
covers 1024x768
shows 1024x768 20 || fail "the show never settled on its picture at 1024x768"
echo "ok   1024x768: the window covers the monitor and shows the picture prepared for it"

for size in 800x600 1024x768; do
  resolution "$size"
  covers "$size"
  # The picture shown goes on, centred on the new size, until the next
  # one, which is prepared for it: within two intervals and transitions.
  shows "$size" 20 ||
    fail "after the change to $size the show never showed a picture prepared for it"
  kill -0 "$PID" 2>/dev/null || fail "the show ended at $size: $(head -c 300 "$TMP/stderr")"
  echo "ok   changed to $size: the window covers the monitor again and the next picture fits it"
done

kill -TERM "$PID"
ended_within "$PID" 5 || fail "SIGTERM did not end the show"
[ "$ENDED_CODE" -eq 0 ] || fail "the show ended with code $ENDED_CODE"
[ -s "$TMP/stderr" ] && fail "the show said: $(head -c 300 "$TMP/stderr")"
echo "all ok"
