#!/usr/bin/env bash
# imagesaver on a private virtual display with the picture-choosing keys of
# [Extras]: a no-repeat show over three rounds, ended and started again in
# the middle of the second (the second run goes on with the deal the first
# kept in the user's state folder), a folder item with sub-folders in their
# order, and Right, Left and Space steering the show without ending it.
# Pictures are plain colours; the middle of the screen tells which is shown.
#
# Usage: choosing_test.sh IMAGESAVER ORBELTOOL SOURCE-DIR
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../support/choosing.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2")

display_setup 640x480
# The keyboard goes to the window under the pointer.
xdotool mousemove 320 240 >/dev/null 2>&1 || true
export XDG_STATE_HOME="$TMP/state"

# start FOLDER: the full-screen show of the one saver in FOLDER; pid in PID.
start() {
  (cd "$1" && exec "$imagesaver" /s) 2>"$TMP/stderr" &
  PID=$!
  CLEANUP_PIDS+=("$PID")
  wait_for_window '^Screen Show$' 30 >/dev/null || fail "no show window ($(head -c 300 "$TMP/stderr"))"
}
stop() {
  kill "$PID" 2>/dev/null
  ended_within "$PID" 5 || kill -9 "$PID" 2>/dev/null
}

# NoRepeat: twelve pictures of four, in two runs of six.
deck="$TMP/deck"
colour_pictures "$deck" red green blue yellow || fail "could not draw the pictures"
printf '%s\n' '[Set]' 'ImageInterval=2' 'EffectSpeed2=1' 'RandomImage=1' '[Pictures]' \
  red.bmp=1 green.bmp=1 blue.bmp=1 yellow.bmp=1 '[Extras]' 'NoRepeat=1' >"$deck/Deck.002"
start "$deck"
first=$(follow_colours "$PID" 6 90) || fail "NoRepeat: the first run did not show six pictures"
stop
dealfile="$TMP/state/imagesaver/Deck.deal"
[ -f "$dealfile" ] || fail "NoRepeat: no deal kept in $dealfile"
grep -qx 'Position=2' "$dealfile" || fail "NoRepeat: the kept deal is not at 2: $(tr '\n' '|' <"$dealfile")"
(cd "$deck" && "$orbeltool" settings Deck.scr) | grep -qxF \
  "Deal=2 of 4 pictures of this round shown; the next start goes on with picture 3" ||
  fail "NoRepeat: orbeltool settings does not tell the kept position"
start "$deck"
second=$(follow_colours "$PID" 6 90) || fail "NoRepeat: the second run did not show six pictures"
stop
# shellcheck disable=SC2086
rounds_ok 4 $first $second || fail "NoRepeat: not three rounds: $(echo $first $second)"
echo "ok   NoRepeat: three rounds over two runs: $(echo $first $second)"

# SubFolders: the folder's own picture, then a (and a/deep), then b.
tree="$TMP/tree"
colour_pictures "$tree" red && colour_pictures "$tree/b" blue && colour_pictures "$tree/a" green &&
  colour_pictures "$tree/a/deep" yellow || fail "could not draw the tree"
saver="$TMP/trip"
mkdir -p "$saver"
printf '%s\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=1' 'RandomImage=0' '[Pictures]' \
  "$tree/=1" '[Extras]' 'SubFolders=1' >"$saver/Trip.002"
start "$saver"
order=$(follow_colours "$PID" 5 60) || fail "SubFolders: the show did not go round the tree"
stop
[ "$(echo $order)" = "red green yellow blue red" ] || fail "SubFolders: order $(echo $order)"
echo "ok   SubFolders: $(echo $order)"

# Keys: a long interval, so every change comes from a key.
keys="$TMP/keys"
colour_pictures "$keys" red green blue || fail "could not draw the pictures"
printf '%s\n' '[Set]' 'ImageInterval=100' 'EffectSpeed2=1' 'RandomImage=0' '[Pictures]' \
  red.bmp=1 green.bmp=1 blue.bmp=1 '[Extras]' 'Keys=1' >"$keys/Keys.002"
start "$keys"
wait_for_colour "$PID" red 30 || fail "Keys: the first picture did not come"
step() {
  xdotool key "$1"
  wait_for_colour "$PID" "$2" 10 || fail "Keys: $1 did not bring $2 (saw '$(screen_colour_name)')"
}
step Right green
step Right blue
step Left green
xdotool key space
step Right blue
kill -0 "$PID" 2>/dev/null || fail "Keys: a steering key ended the show"
xdotool key a
ended_within "$PID" 10 || fail "Keys: another key did not end the show"
echo "ok   Keys: Right, Left, Space steered; another key ended the show"
