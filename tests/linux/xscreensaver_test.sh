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
# Three rounds: the hack must end every time the screen unblanks, also
# when XScreenSaver destroys its window just as a frame is drawn.
for round in 1 2 3; do
  hack_round "$round" "$want"
done
echo "all ok"
