#!/usr/bin/env bash
# The picture-choosing keys of [Extras] under Wine, 32- and 64-bit: a
# no-repeat show over three rounds, ended and started again in the middle
# of the second (the second run goes on with the deal the first kept in the
# user's local application data folder), a folder item with sub-folders in
# their order, and Right, Left and Space steering the show without ending
# it. Pictures are plain colours; the middle of the screen tells which is
# shown. tests/linux/choosing_test.sh is the same on Linux.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../support/choosing.sh"

wine_setup 640x480
# The keyboard goes to the window under the pointer.
xdotool mousemove 320 240 >/dev/null 2>&1 || true

# start FOLDER NAME: the full-screen show; pid in PID.
start() {
  saver_start "$1" "$2" /s
  PID=$SAVER_PID
  wait_for_window '^Screen Show$' 60 >/dev/null || fail "$LABEL: no show window for $2"
}

run_arch() {
  local dir="$1"
  LABEL="$2"
  local base="$WINE_TMP/$LABEL"

  # NoRepeat: twelve pictures of four, in two runs of six.
  local deck="$base/deck"
  saver_copy "$dir" "$deck" Deck
  colour_pictures "$deck" red green blue yellow || fail "could not draw the pictures"
  printf '%s\r\n' '[Set]' 'ImageInterval=2' 'EffectSpeed2=1' 'RandomImage=1' 'PlayMusic=0' \
    '[Pictures]' red.bmp=1 green.bmp=1 blue.bmp=1 yellow.bmp=1 '[Extras]' 'NoRepeat=1' \
    >"$deck/Deck.002"
  start "$deck" Deck
  local first second
  first=$(follow_colours "$PID" 6 120) || fail "$LABEL: NoRepeat: the first run did not show six pictures"
  saver_stop "$PID"
  local dealfile
  dealfile=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/ImageSaver/Deck.deal' | head -n 1)
  [ -n "$dealfile" ] || fail "$LABEL: NoRepeat: no deal kept in the local application data folder"
  [ ! -e "$deck/Deck.deal" ] || fail "$LABEL: NoRepeat: a deal file beside the saver"
  grep -q '^Position=2' "$dealfile" ||
    fail "$LABEL: NoRepeat: the kept deal is not at 2: $(tr '\r\n' '||' <"$dealfile")"
  start "$deck" Deck
  second=$(follow_colours "$PID" 6 120) || fail "$LABEL: NoRepeat: the second run did not show six pictures"
  saver_stop "$PID"
  rm -f "$dealfile"
  # shellcheck disable=SC2086
  rounds_ok 4 $first $second || fail "$LABEL: NoRepeat: not three rounds: $(echo $first $second)"
  echo "$LABEL: NoRepeat: three rounds over two runs: $(echo $first $second)"

  # SubFolders: the folder's own picture, then a (and a\deep), then b.
  local tree="$base/tree" trip="$base/trip"
  colour_pictures "$tree" red && colour_pictures "$tree/b" blue &&
    colour_pictures "$tree/a" green && colour_pictures "$tree/a/deep" yellow ||
    fail "could not draw the tree"
  saver_copy "$dir" "$trip" Trip
  printf '%s\r\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=1' 'RandomImage=0' 'PlayMusic=0' \
    '[Pictures]' "$(winepath -w "$tree" 2>/dev/null)\\=1" '[Extras]' 'SubFolders=1' >"$trip/Trip.002"
  start "$trip" Trip
  local order
  order=$(follow_colours "$PID" 5 90) || fail "$LABEL: SubFolders: the show did not go round the tree"
  saver_stop "$PID"
  [ "$(echo $order)" = "red green yellow blue red" ] || fail "$LABEL: SubFolders: order $(echo $order)"
  echo "$LABEL: SubFolders: $(echo $order)"

  # Keys: a long interval, so every change comes from a key.
  local keys="$base/keys"
  saver_copy "$dir" "$keys" Keys
  colour_pictures "$keys" red green blue || fail "could not draw the pictures"
  printf '%s\r\n' '[Set]' 'ImageInterval=100' 'EffectSpeed2=1' 'RandomImage=0' 'PlayMusic=0' \
    '[Pictures]' red.bmp=1 green.bmp=1 blue.bmp=1 '[Extras]' 'Keys=1' >"$keys/Keys.002"
  start "$keys" Keys
  wait_for_colour "$PID" red 60 || fail "$LABEL: Keys: the first picture did not come"
  xdotool mousemove 321 241 >/dev/null 2>&1
  local key want
  for pair in Right:green Right:blue Left:green space: Right:blue; do
    key=${pair%%:*} want=${pair#*:}
    xdotool key "$key"
    [ -z "$want" ] && continue
    wait_for_colour "$PID" "$want" 15 ||
      fail "$LABEL: Keys: $key did not bring $want (saw '$(screen_colour_name)')"
  done
  kill -0 "$PID" 2>/dev/null || fail "$LABEL: Keys: a steering key ended the show"
  xdotool key a
  ended_within "$PID" 15 || fail "$LABEL: Keys: another key did not end the show"
  echo "$LABEL: Keys: Right, Left, Space steered; another key ended the show"
}

for_each_windows_build run_arch
