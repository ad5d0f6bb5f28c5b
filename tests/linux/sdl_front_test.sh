#!/usr/bin/env bash
# imagesaver on a private virtual display: the show it settles on equals,
# pixel for pixel, what orbeltool prepare gives for the same screen size
# (both are the Linux build: the same decoders and FreeType captions); the
# exit rules with real input, in a window of its own and full screen; a
# window another program owns (the display's root window, as XScreenSaver
# gives its own) drawn into, by -window-id and by XSCREENSAVER_WINDOW, with
# the input left to its owner, and destroyed under the show; and the music,
# silent without a sound server and heard through a recording one.
#
# Usage: sdl_front_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2") src=$(realpath "$3")
# A sanitizer build may add its own report (suppressed leaks) to stderr.
sanitized=0
ldd "$imagesaver" | grep -q libasan && sanitized=1
# one_line FILE: the program said one line (its own, under a sanitizer).
one_line() {
  if [ "$sanitized" -eq 1 ]; then
    [ "$(grep -c '^imagesaver: ' "$1")" -eq 1 ]
  else
    [ "$(wc -l <"$1")" -eq 1 ]
  fi
}
SIZE=1024x768

display_setup "$SIZE"
# Out of the way of the windows until a test moves it.
xdotool mousemove 0 0 >/dev/null 2>&1 || true

saver="$TMP/saver"
mkdir -p "$saver"
cp "$src/samples/Demo/star.gif" "$saver/"
# settings [SET-LINE...]: one picture on a colour, with its caption; a long
# interval and the fastest pace, so the show settles at once and stays.
settings() {
  printf '%s\n' '[Set]' 'ImageInterval=1000' 'EffectSpeed2=5' 'BackgroundColor=3676224' \
    'Back_Mode_UseColor=1' "$@" '[Caption]' 'Position=1' 'FontSize=14' 'FontColor=0' \
    '[Pictures]' 'star.gif=1' '[captions]' 'star.gif=A star' >"$saver/Star.002"
}
# expected WxH: the hash of the picture prepared for a screen of that size.
expected() {
  (cd "$saver" && "$orbeltool" prepare --saver Star.002 --screen "$1" star.gif "$TMP/ref-$1.png" \
    >/dev/null) || fail "orbeltool prepare failed at $1"
  picture_hash "$TMP/ref-$1.png"
}
# start ARGS...: imagesaver in the saver's folder; its pid in PID.
start() {
  (cd "$saver" && exec "$imagesaver" "$@") 2>"$TMP/stderr" &
  PID=$!
  CLEANUP_PIDS+=("$PID")
}
# no_window WHAT: fails, saying what became of the program.
no_window() {
  local state="still running"
  kill -0 "$PID" 2>/dev/null || { wait "$PID"; state="ended with code $?"; }
  fail "$1: no window ($state; stderr: $(head -c 300 "$TMP/stderr"))"
}
must_run() {
  sleep 0.7
  kill -0 "$PID" 2>/dev/null || fail "$1 ended the show"
}
must_end() {
  ended_within "$PID" 5 || fail "$1 did not end the show"
  [ "$ENDED_CODE" -eq 0 ] || fail "$1: exit code $ENDED_CODE"
}
settings

# A bad command line: one line, exit code 2, no window.
"$imagesaver" --bogus 2>"$TMP/err" && fail "--bogus accepted"
code=$?
[ "$code" -eq 2 ] || fail "--bogus: exit code $code"
one_line "$TMP/err" || fail "--bogus: not one line: $(cat "$TMP/err")"
echo "ok   bad argument: $(head -n 1 "$TMP/err")"

# No display: one line and exit code 1 at once, not a show nobody sees.
for env in "DISPLAY=:65000" "DISPLAY="; do
  (cd "$saver" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$env" timeout 20 "$imagesaver" -window) 2>"$TMP/err"
  code=$?
  [ "$code" -eq 1 ] || fail "no display ($env): exit code $code"
  one_line "$TMP/err" || fail "no display ($env): not one line: $(cat "$TMP/err")"
  echo "ok   no display ($env): $(head -n 1 "$TMP/err")"
done

# A window id that names no window (a stale XSCREENSAVER_WINDOW, a typo in
# -window-id): one line of ours and exit code 1, not Xlib's report.
for how in "-window-id 0x1fffffff" "XSCREENSAVER_WINDOW=0x1fffffff"; do
  if [ "${how%%=*}" = XSCREENSAVER_WINDOW ]; then
    (cd "$saver" && XSCREENSAVER_WINDOW=0x1fffffff timeout 20 "$imagesaver") 2>"$TMP/err"
  else
    (cd "$saver" && timeout 20 "$imagesaver" -window-id 0x1fffffff) 2>"$TMP/err"
  fi
  code=$?
  [ "$code" -eq 1 ] || fail "no such window ($how): exit code $code"
  one_line "$TMP/err" || fail "no such window ($how): not one line: $(cat "$TMP/err")"
  grep -q "^imagesaver: no window 0x1fffffff on the display $DISPLAY\$" "$TMP/err" ||
    fail "no such window ($how): said $(cat "$TMP/err")"
  echo "ok   no such window ($how): $(head -n 1 "$TMP/err")"
done

# A window of its own, default rules: the settled show equals the prepared
# picture at the window's size; mouse moves leave it, a key ends it.
start -window
id=$(wait_for_window '^Screen Show$') || no_window "-window"
eval "$(xdotool getwindowgeometry --shell "$id")"
want=$(expected "${WIDTH}x$HEIGHT") || exit 1
wait_for_hash "$id" "$want" || fail "-window: never showed the prepared picture"
echo "ok   -window ${WIDTH}x$HEIGHT: the settled show equals orbeltool prepare"
for i in $(seq 1 12); do xdotool mousemove --window "$id" $((50 + i * 20)) $((40 + i * 15)); sleep 0.05; done
must_run "a mouse move (defaults)"
xdotool key a
must_end "a key (defaults)"
echo "ok   -window: mouse moves kept it, a key ended it"

# Full screen over the display: the whole screen is the show; a click ends it.
start -root
wait_for_window '^Screen Show$' >/dev/null || no_window "-root"
want=$(expected "$SIZE") || exit 1
wait_for_hash root "$want" || fail "-root: the screen never showed the prepared picture"
xdotool click 1
must_end "a click (defaults)"
echo "ok   -root: the screen equals orbeltool prepare; a click ended it"

# Only Escape ends: a key and a click do not.
settings OnlyEscKeyExit=1
start /s
wait_for_window '^Screen Show$' >/dev/null || no_window "/s"
sleep 0.5
xdotool key a
xdotool click 1
must_run "a key or a click with OnlyEscKeyExit"
xdotool key Escape
must_end "Escape with OnlyEscKeyExit"
echo "ok   OnlyEscKeyExit: only Escape ended it"

# With the cursor shown the mouse is ignored: clicks and moves do not end
# it, a key does.
settings ShowCursor=1 MouseMove=1
start -root
wait_for_window '^Screen Show$' >/dev/null || no_window "ShowCursor"
sleep 0.5
xdotool click 1
for i in $(seq 1 10); do xdotool mousemove $((100 + i * 10)) 100; sleep 0.05; done
must_run "the mouse with ShowCursor"
xdotool key a
must_end "a key with ShowCursor"
echo "ok   ShowCursor: the mouse kept it, a key ended it"

# Mouse moves end it when the settings say so: the seventh move.
settings MouseMove=1
start -root
wait_for_window '^Screen Show$' >/dev/null || no_window "MouseMove"
sleep 0.5
for i in $(seq 1 3); do xdotool mousemove $((100 + i * 10)) 100; sleep 0.05; done
must_run "three mouse moves with MouseMove"
# The seventh move after a reset ends it, and the countdown is reset every
# 2 s: sixteen moves within a second hold seven on one side of any reset
# (one xdotool process makes them all: a process per move can take longer
# than the reset's period on a busy machine).
burst=()
for i in $(seq 1 16); do burst+=(mousemove $((200 + i * 10)) 200 sleep 0.03); done
xdotool "${burst[@]}"
must_end "mouse moves with MouseMove"
echo "ok   MouseMove: a few moves kept it, more ended it"

# A window another program owns: the show fills it and ignores input, which
# is the owner's; SIGTERM (how XScreenSaver ends a hack) ends it cleanly.
settings
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
want=$(expected "$SIZE") || exit 1
for how in "-window-id $root" "XSCREENSAVER_WINDOW=$root"; do
  if [ "${how%%=*}" = XSCREENSAVER_WINDOW ]; then
    XSCREENSAVER_WINDOW="$root" start
  else
    start -window-id "$root"
  fi
  wait_for_hash root "$want" || fail "$how: the foreign window never showed the prepared picture"
  xdotool key a
  xdotool click 1
  must_run "input in the foreign window ($how)"
  kill -TERM "$PID"
  must_end "SIGTERM ($how)"
  echo "ok   $how: drew the show into the root window; input left to its owner"
done

# The owner destroys its window while the show is busy drawing into it
# (XScreenSaver does as it unblanks): the show ends at once, silently.
cp "$src/samples/Demo/shapes.bmp" "$saver/"
printf '%s\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=1' '[Pictures]' 'star.gif=1' \
  'shapes.bmp=1' >"$saver/Busy.002"
for delay in 1.3 1.7 2.1; do
  xev >/dev/null 2>&1 &
  owner=$!
  CLEANUP_PIDS+=("$owner")
  host=$(wait_for_window '^Event Tester$') || fail "xev made no window"
  start --saver Busy.002 -window-id "$host"
  sleep "$delay"
  kill "$owner"
  must_end "its window destroyed after $delay s"
  grep -qE '^(imagesaver: |X Error)' "$TMP/stderr" &&
    fail "its window destroyed after $delay s: said $(head -c 300 "$TMP/stderr")"
done
rm "$saver/Busy.002"
echo "ok   the owner destroyed its window mid-show: the show ended, silent"

# The music: an MP3 through our MPEG library.
sox -n -r 44100 -c 2 -b 16 "$TMP/a.wav" synth 2.0 sine 440 vol 0.5
lame --quiet -b 128 "$TMP/a.wav" "$saver/a.mp3"
# The program finds libmpegdll.so by its run path. AddressSanitizer's
# dlopen loads on its own behalf, with its own search path, so a sanitizer
# build is given the program's run path as the library path.
if [ "$sanitized" -eq 1 ]; then
  LD_LIBRARY_PATH=$(readelf -d "$imagesaver" | sed -n 's/.*runpath: \[\(.*\)\]/\1/p')
  export LD_LIBRARY_PATH
fi
settings PlayMusic=1 LoopMusic=0
printf '%s\n' '[Music]' 'a.mp3=1' >>"$saver/Star.002"

# With no sound server to play into (and here no sound card either) the
# music stays silent and the show goes on.
PULSE_SERVER=unix:/nonexistent start -window
wait_for_window '^Screen Show$' >/dev/null || no_window "music without a sound server"
sleep 2
must_run "music without a sound server"
xdotool key a
must_end "a key (music without a sound server)"
echo "ok   music without a sound server: the show went on, silent"

# The music heard: started when the show shows and stopped when a key ends
# it, recorded from a private sound server.
sound_server
# hear EXPECT SECONDS: the show for SECONDS, then a key; the capture checked.
hear() {
  local result
  recording_start "$TMP/music-$2.wav"
  start -window
  wait_for_window '^Screen Show$' >/dev/null || no_window "music"
  sleep "$2"
  xdotool key a
  must_end "a key during the music"
  sleep 1.5
  recording_stop
  result=$(python3 "$src/tests/music_peer/sound_timeline.py" "$RECORDING" 440 "$1" 1.0) ||
    fail "music after $2 s: $result"
  echo "ok   music, a key after $2 s: $result"
}
hear 440:1.7-2.3 3.5
hear 440:0.2-1.8 0.8
echo "all ok"
