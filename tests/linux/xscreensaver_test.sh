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
star_saver "$home" "$src/samples/Demo/star.gif" "$SIZE"

xscreensaver_home "$home"

display_setup "$SIZE"
start_daemon
# Three rounds: the hack must end every time the screen unblanks, also
# when XScreenSaver destroys its window just as a frame is drawn.
for round in 1 2 3; do
  hack_round "$round" "$STAR_HASH"
done
echo "all ok"
