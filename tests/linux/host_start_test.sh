#!/usr/bin/env bash
# imagesaver started without a saver of its own, on a private virtual
# display whose root window stands for XScreenSaver's (XSCREENSAVER_WINDOW):
#
# - no saver anywhere and no picture folder in XScreenSaver's settings: the
#   reason is drawn into the window (white on black) and the program stays
#   until SIGTERM, then ends with 0, rather than exiting with 2, which
#   XScreenSaver reports as a crash; the same line goes to stderr;
# - the same with ~/.xscreensaver naming a picture folder (imageDirectory):
#   that folder's pictures are shown with the default settings, exactly as
#   orbeltool prepare gives them;
# - --folder DIR shows a folder's pictures full screen the same way, with no
#   settings file anywhere, and writes nothing into the folder.
#
# Usage: host_start_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2") src=$(realpath "$3")
SIZE=800x600

display_setup "$SIZE"
xdotool mousemove 0 0 >/dev/null 2>&1 || true
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
# A home of the test's own: no saver installed, no XScreenSaver settings.
export HOME="$TMP/home" XDG_DATA_HOME="$TMP/home/.local/share"
mkdir -p "$HOME" "$TMP/nowhere" "$TMP/photos"
cp "$src/samples/Demo/star.gif" "$TMP/photos/"
# What the show settles on: the picture as orbeltool prepare gives it with
# the default settings, centred on the default black.
(cd "$TMP/photos" && "$orbeltool" prepare --screen "$SIZE" star.gif "$TMP/picture.png" >/dev/null) ||
  fail "orbeltool prepare failed"
convert -size "$SIZE" xc:black "$TMP/picture.png" -gravity center -composite "$TMP/ref.png"
want=$(picture_hash "$TMP/ref.png")

# start ARGS...: imagesaver in a folder without a saver; its pid in PID.
start() {
  (cd "$TMP/nowhere" && exec "$@") 2>"$TMP/stderr" &
  PID=$!
  CLEANUP_PIDS+=("$PID")
}
# white_pixels: how many pixels of the root window are white.
white_pixels() {
  import -display "$DISPLAY" -window root "$TMP/shot.png" 2>/dev/null
  convert "$TMP/shot.png" -fill black +opaque white -fill white -opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}
must_end_on_sigterm() {
  kill -TERM "$PID"
  ended_within "$PID" 5 || fail "$1: SIGTERM did not end it"
  [ "$ENDED_CODE" -eq 0 ] || fail "$1: exit code $ENDED_CODE after SIGTERM"
}

# 1. Nothing to show: the reason in the window, the program stays.
xsetroot -solid '#336699'
XSCREENSAVER_WINDOW="$root" start "$imagesaver" --root
shown=0
for i in $(seq 1 40); do
  kill -0 "$PID" 2>/dev/null || { wait "$PID"; fail "no saver: ended with code $? ($(cat "$TMP/stderr"))"; }
  n=$(white_pixels)
  [ "${n:-0}" -gt 50 ] && { shown=1; break; }
  sleep 0.25
done
[ "$shown" -eq 1 ] || fail "no saver: no text drawn in the window"
# Black around the text: the window was cleared before the text went on.
[ "$(convert "$TMP/shot.png" -format '%[fx:int(255*p{2,2}.r)],%[fx:int(255*p{2,2}.g)],%[fx:int(255*p{2,2}.b)]' info:)" = "0,0,0" ] ||
  fail "no saver: the window is not black around the text"
grep -q '^imagesaver: no saver (\*\.002) in ' "$TMP/stderr" || fail "no saver: stderr says $(cat "$TMP/stderr")"
sleep 1
kill -0 "$PID" 2>/dev/null || fail "no saver: the program did not stay"
must_end_on_sigterm "no saver"
echo "ok   no saver: '$(head -n 1 "$TMP/stderr")' drawn in the host window; SIGTERM ended it with 0"

# A bad command line under XScreenSaver is told the same way.
XSCREENSAVER_WINDOW="$root" start "$imagesaver" --bogus
sleep 1.5
kill -0 "$PID" 2>/dev/null || { wait "$PID"; fail "--bogus under a host: ended with code $?"; }
[ "$(white_pixels)" -gt 50 ] || fail "--bogus under a host: no text drawn"
must_end_on_sigterm "--bogus under a host"
echo "ok   bad command line under a host: told in the window"

# Outside a host window nothing changes: one line and exit code 2.
start "$imagesaver" --root
ended_within "$PID" 5 || fail "no saver, no host: did not end"
[ "$ENDED_CODE" -eq 2 ] || fail "no saver, no host: exit code $ENDED_CODE"
echo "ok   no saver outside a host: exit code 2"

# 2. XScreenSaver's picture folder, when no saver is installed.
printf '%s\n' '# XScreenSaver Preferences File' 'mode:		one' 'selected:	0' \
  "imageDirectory:	$TMP/photos" 'programs:	imagesaver --root \n\' >"$HOME/.xscreensaver"
XSCREENSAVER_WINDOW="$root" start "$imagesaver" --root
wait_for_hash root "$want" ||
  fail "imageDirectory: the window never showed the folder's picture ($(cat "$TMP/stderr"))"
must_end_on_sigterm "imageDirectory"
echo "ok   XScreenSaver's imageDirectory shown with the default settings"
rm "$HOME/.xscreensaver"

# 3. --folder: full screen, no settings file, nothing written.
ls -A "$TMP/photos" >"$TMP/before"
start "$imagesaver" --folder "$TMP/photos" -root
wait_for_window '^Screen Show$' >/dev/null || fail "--folder: no window ($(cat "$TMP/stderr"))"
wait_for_hash root "$want" || fail "--folder: the screen never showed the folder's picture"
xdotool key a
ended_within "$PID" 5 || fail "--folder: a key did not end the show"
ls -A "$TMP/photos" | cmp -s - "$TMP/before" || fail "--folder: the folder changed: $(ls -A "$TMP/photos")"
echo "ok   --folder: the folder's picture full screen; a key ended it; the folder untouched"
echo "PASS"
