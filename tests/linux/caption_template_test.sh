#!/usr/bin/env bash
# A caption template on the running show: a photo with an Exif date, in a
# folder named for its event, under [Extras] CaptionTemplate={date} - {folder}.
# The settled show equals what orbeltool prepare --caption-template gives
# for the same saver without the key, and differs from the classic caption
# (the file's name), so the filled-in template is what the show draws.
#
# Usage: caption_template_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2") src=$(realpath "$3")
template='{date} - {folder}'

display_setup 800x600
xdotool mousemove 0 0 >/dev/null 2>&1 || true
saver="$TMP/Wedding 2019"
mkdir -p "$saver"
# The fixture photo with an Exif block dated 22 June 2019 put after its
# start-of-image marker.
python3 - "$src/tests/data/pictures/photo400.jpg" "$saver/photo.jpg" <<'PY' || fail "no photo"
import struct, sys
date = b"2019:06:22 14:05:09\0"
tiff = b"II" + struct.pack("<HIH", 42, 8, 1) + struct.pack("<HHII", 0x0132, 2, len(date), 26)
tiff += struct.pack("<I", 0) + date
jpeg = open(sys.argv[1], "rb").read()
segment = b"\xff\xe1" + struct.pack(">H", len(tiff) + 8) + b"Exif\0\0" + tiff
open(sys.argv[2], "wb").write(jpeg[:2] + segment + jpeg[2:])
PY
settings() {
  printf '%s\n' '[Set]' 'ImageInterval=1000' 'EffectSpeed2=5' '[Caption]' 'Position=3' \
    'FontSize=24' 'FontColor=65535' '[Pictures]' 'photo.jpg=1' "$@"
}
settings '[Extras]' "CaptionTemplate=$template" >"$saver/Dated.002"
settings >"$saver/Classic.002"

(cd "$saver" && exec "$imagesaver" --saver Dated.002 -window) 2>"$TMP/stderr" &
pid=$!
CLEANUP_PIDS+=("$pid")
id=$(wait_for_window '^Screen Show$') || fail "no show window: $(head -c 300 "$TMP/stderr")"
eval "$(xdotool getwindowgeometry --shell "$id")"
size="${WIDTH}x$HEIGHT"
(cd "$saver" && "$orbeltool" prepare --saver Classic.002 --screen "$size" \
  --caption-template "$template" "$saver/photo.jpg" "$TMP/template.png" >/dev/null) ||
  fail "orbeltool prepare --caption-template failed"
(cd "$saver" && "$orbeltool" prepare --saver Classic.002 --screen "$size" \
  "$saver/photo.jpg" "$TMP/classic.png" >/dev/null) || fail "orbeltool prepare failed"
want=$(picture_hash "$TMP/template.png")
[ "$want" != "$(picture_hash "$TMP/classic.png")" ] || fail "the template drew the classic caption"
wait_for_hash "$id" "$want" || fail "the show never drew the caption '$template' as prepare does"
echo "ok   the show draws the filled-in template as orbeltool prepare does"
xdotool key a
ended_within "$pid" 5 || fail "a key did not end the show"
echo "all ok"
