#!/usr/bin/env bash
# imagesaver as an XScreenSaver hack: the real daemon on a private virtual
# display, with a private home whose ~/.xscreensaver names only our hack
# (with --root and no --saver, as a user would list it) and whose saver
# home holds one small saver. After xscreensaver-command -activate our
# process runs, drawing into XScreenSaver's window exactly what orbeltool
# prepare gives for the screen; -deactivate ends it promptly. Three rounds,
# over a show that keeps drawing as XScreenSaver destroys its window.
#
# XScreenSaver runs no display modes for root, so as root the daemon runs
# as the user nobody.
#
# Usage: xscreensaver_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2") src=$(realpath "$3")
SIZE=1024x768
command -v xscreensaver >/dev/null || fail "xscreensaver is not installed (scripts/setup.sh)"
. "$(dirname "$0")/xscreensaver_lib.sh"

home="$TMP/home"
saver="$home/.local/share/imagesaver/Star"
mkdir -p "$saver"
# Two copies of one picture with one caption, a transition every second:
# the show keeps drawing, yet every settled frame is the same picture.
cp "$src/samples/Demo/star.gif" "$saver/"
cp "$src/samples/Demo/star.gif" "$saver/star2.gif"
printf '%s\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=5' 'BackgroundColor=3676224' \
  'Back_Mode_UseColor=1' '[Caption]' 'Position=1' 'FontSize=14' 'FontColor=0' \
  '[Pictures]' 'star.gif=1' 'star2.gif=1' '[captions]' 'star.gif=A star' 'star2.gif=A star' \
  >"$saver/Star.002"
(cd "$saver" && "$orbeltool" prepare --saver Star.002 --screen "$SIZE" star.gif "$TMP/ref.png" \
  >/dev/null) || fail "orbeltool prepare failed"
want=$(picture_hash "$TMP/ref.png")

xscreensaver_home "$home"

display_setup "$SIZE"
start_daemon
# our_hack: the pid of our hack on this display, if any.
our_hack() { on_display "$imagesaver --root"; }

# Three rounds: the hack must end every time the screen unblanks, also
# when XScreenSaver destroys its window just as a frame is drawn.
for round in 1 2 3; do
  user xscreensaver-command -activate >/dev/null 2>&1 || fail "-activate refused: $(why)"
  hack=""
  for i in $(seq 1 50); do
    hack=$(our_hack) && break
    sleep 0.2
  done
  [ -n "$hack" ] || fail "round $round: XScreenSaver did not start imagesaver: $(why)"
  CLEANUP_PIDS+=("$hack")
  echo "ok   round $round: -activate started the hack (pid $hack)"

  # Into XScreenSaver's own window, named by XSCREENSAVER_WINDOW, not a
  # full-screen window of the program's own.
  window=$(tr '\0' '\n' <"/proc/$hack/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
  [ -n "$window" ] || fail "the hack has no XSCREENSAVER_WINDOW"
  xdotool search --name '^XScreenSaver$' | grep -qx "$((window))" ||
    fail "XSCREENSAVER_WINDOW $window is not XScreenSaver's window"
  xdotool search --name '^Screen Show$' >/dev/null 2>&1 && fail "the hack opened a window of its own"
  wait_for_hash "$window" "$want" 20 || fail "XScreenSaver's window never showed the prepared picture"
  wait_for_hash root "$want" 20 || fail "the screen never showed the prepared picture"
  echo "ok   round $round: drew the show into XScreenSaver's window $window: equals orbeltool prepare"

  user xscreensaver-command -deactivate >/dev/null 2>&1 || fail "-deactivate refused: $(why)"
  for i in $(seq 1 30); do
    running "$hack" || break
    sleep 0.1
  done
  running "$hack" && fail "round $round: the hack still runs 3 s after -deactivate"
  echo "ok   round $round: -deactivate ended the hack within $((i / 10)).$((i % 10)) s"
done
echo "all ok"
