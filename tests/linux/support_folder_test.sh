#!/usr/bin/env bash
# imagesaver's support folder on Linux, which has no registry: the saver's
# own folder. A tiled background picture named without a folder is found
# there: the settled show equals what orbeltool prepare gives with that
# background (the tool stops when it cannot use it), and differs from the
# plain colour the show would fall back to.
#
# Usage: support_folder_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2") src=$(realpath "$3")

display_setup 1024x768
xdotool mousemove 0 0 >/dev/null 2>&1 || true
saver="$TMP/saver"
mkdir -p "$saver"
cp "$src/samples/Demo/star.gif" "$src/samples/Demo/tile.bmp" "$saver/"
printf '%s\n' '[Set]' 'ImageInterval=1000' 'EffectSpeed2=5' 'BackgroundColor=3676224' \
  'Back_Mode_UseColor=0' 'Back_Image_UseTiled=1' 'Back_Image_Filename=tile.bmp' \
  '[Pictures]' 'star.gif=1' >"$saver/Tiles.002"

(cd "$saver" && exec "$imagesaver" -window) 2>"$TMP/stderr" &
pid=$!
CLEANUP_PIDS+=("$pid")
id=$(wait_for_window '^Screen Show$') || fail "no show window: $(head -c 300 "$TMP/stderr")"
eval "$(xdotool getwindowgeometry --shell "$id")"
size="${WIDTH}x$HEIGHT"
# prepare KIND OUT: the picture as the show prepares it, on the saver's
# background (1) or on its colour (0).
prepare() {
  (cd "$saver" && "$orbeltool" prepare --saver Tiles.002 --screen "$size" --background-kind "$1" \
    star.gif "$2" >/dev/null) || fail "orbeltool prepare (background kind $1) failed"
}
prepare 1 "$TMP/tiled.png"
prepare 0 "$TMP/plain.png"
want=$(picture_hash "$TMP/tiled.png")
[ "$want" != "$(picture_hash "$TMP/plain.png")" ] || fail "the tiled background looks like the colour"
wait_for_hash "$id" "$want" || fail "the show never showed the picture on its tiled background"
echo "ok   a background named without a folder was found in the saver's folder"
xdotool key a
ended_within "$pid" 5 || fail "a key did not end the show"
echo "all ok"
