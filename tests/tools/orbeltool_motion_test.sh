#!/bin/bash
# orbeltool motion: how many frames an interval has at the frame cap, the
# frame at the whole view being the prepared picture byte for byte, the
# caption standing still over the moving picture, the plan drawn from the
# seed and replayed by --plan, the saver's [Extras] keys and the options
# over them; clear refusals that leave an existing output whole.
# Usage: orbeltool_motion_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
pics=$2/pictures
. "$(dirname "$0")/lib.sh"

photo=$pics/photo400.jpg
# A screen the photo fills (cropped), so the caption lies over the picture.
screen=(--screen 150x100 --size-mode 1)

# Frames K = 0 .. the first at or past the interval: the period is 1000 /
# fps rounded up, so 7 fps (143 ms) needs 7 periods for one second, 3 fps
# (334 ms) 6 for two seconds, 60 fps (17 ms) 59 for one.
for case in "1 10 11" "1 7 8" "2 3 7" "1 60 60" "0 25 1"; do
  set -- $case
  rm -rf "$work/f"
  expect 0 motion "${screen[@]}" --plan in:0.5,0.5 --interval "$1" --motion-fps "$2" "$photo" \
    "$work/f"
  files=$(find "$work/f" -name 'frame-*.bmp' | wc -l)
  lines=$(wc -l <"$work/out")
  [ "$files" -eq "$3" ] && [ "$lines" -eq "$3" ] ||
    fail "interval $1 s at $2 fps: $files files, $lines lines, wanted $3"
  last=$(tail -n 1 "$work/out" | cut -d' ' -f2)
  [ "$1" -eq 0 ] || [ "$last" = "1.0000" ] || fail "interval $1 s at $2 fps: last progress $last"
done

# The whole view is the prepared picture itself: the first frame zooming
# in, the last one zooming out; with MotionZoom=0 every frame. Frames
# between move.
expect 0 prepare "${screen[@]}" --caption-pos 3 --caption "Harbour" --font-color 16711935 \
  --font-size 14 "$photo" "$work/prepared.bmp"
motion=("${screen[@]}" --caption-pos 3 --font-color 16711935 --font-size 14 --interval 1
  --motion-fps 10)
rm -rf "$work/f"
# The caption is the picture's name without --caption: prepared the same.
cp "$photo" "$work/Harbour.jpg"
expect 0 motion "${motion[@]}" --plan in:0.2,0.9 "$work/Harbour.jpg" "$work/in"
cmp -s "$work/in/frame-000.bmp" "$work/prepared.bmp" ||
  fail "zooming in, frame 0 is not the prepared picture"
cmp -s "$work/in/frame-005.bmp" "$work/prepared.bmp" && fail "zooming in, frame 5 did not move"
expect 0 motion "${motion[@]}" --plan out:1,0 "$work/Harbour.jpg" "$work/out-dir"
cmp -s "$work/out-dir/frame-010.bmp" "$work/prepared.bmp" ||
  fail "zooming out, the last frame is not the prepared picture"
cmp -s "$work/out-dir/frame-000.bmp" "$work/prepared.bmp" &&
  fail "zooming out, frame 0 is the whole picture"
expect 0 motion "${motion[@]}" --motion-zoom 0 --plan in:0.5,0.5 "$work/Harbour.jpg" "$work/still"
for f in "$work"/still/frame-*.bmp; do
  cmp -s "$f" "$work/prepared.bmp" || fail "MotionZoom=0: $(basename "$f") moved"
done

# The caption stands still: its fully covered pixels (exactly its colour,
# magenta, which the photo lacks) are the same set in every frame, the
# prepared picture's, and there are some.
python3 - "$work/prepared.bmp" "$work"/in/frame-*.bmp "$work"/out-dir/frame-*.bmp <<'EOF' ||
import struct, sys
def magenta(path):
    b = open(path, "rb").read()
    off, w, h = struct.unpack_from("<I", b, 10)[0], *struct.unpack_from("<ii", b, 18)
    row = (w * 3 + 3) & ~3
    return {(x, y) for y in range(abs(h)) for x in range(w)
            if b[off + y * row + x * 3:off + y * row + x * 3 + 3] == b"\xff\x00\xff"}
want = magenta(sys.argv[1])
bad = [p for p in sys.argv[2:] if magenta(p) != want]
if len(want) < 20 or bad:
    sys.exit(f"{len(want)} caption pixels; differing in {bad}")
EOF
  fail "the caption's pixels are not the same in every frame"

# The plan drawn from --seed is said, the same seed draws it again, and
# --plan with what was said replays the frames.
expect 0 motion "${motion[@]}" --seed 77 "$photo" "$work/s1.webp"
plan=$(sed -n 's/^orbeltool: motion plan \([a-z]*:[0-9.]*,[0-9.]*\) drawn.*/\1/p' "$work/err")
[ -n "$plan" ] || fail "the drawn plan is not said: $(cat "$work/err")"
expect 0 motion "${motion[@]}" --seed 77 "$photo" "$work/s2.webp"
cmp -s "$work/s1.webp" "$work/s2.webp" || fail "the same seed drew another motion"
expect 0 motion "${motion[@]}" --plan "$plan" "$photo" "$work/s3.webp"
cmp -s "$work/s1.webp" "$work/s3.webp" || fail "--plan $plan does not replay seed 77"
[ "$(head -c 4 "$work/s1.webp")$(tail -c +9 "$work/s1.webp" | head -c 4)" = "RIFFWEBP" ] ||
  fail "OUT.webp is not a WebP file"
expect 0 motion "${motion[@]}" --plan in:0,0 "$photo" "$work/m.gif"
[ "$(head -c 6 "$work/m.gif")" = "GIF89a" ] || fail "OUT.gif is not a GIF file"
[ "$(wc -l <"$work/out")" -eq 11 ] && grep -q "m.gif:10 1.0000" "$work/out" ||
  fail "the GIF's frames: $(cat "$work/out")"

# A saver's [Extras] MotionFps and MotionZoom apply without Motion=1, and
# the options override them.
saver=$work/saver
mkdir -p "$saver"
: >"$saver/Drift.scr"
printf '[Set]\r\nImageInterval=1\r\n[Extras]\r\nMotionFps=4\r\nMotionZoom=0\r\n' >"$saver/Drift.002"
expect 0 motion --saver "$saver/Drift.scr" "${screen[@]}" "$photo" "$work/d1"
[ "$(wc -l <"$work/out")" -eq 5 ] || fail "the saver's MotionFps=4: $(wc -l <"$work/out") frames"
cmp -s "$work/d1/frame-000.bmp" "$work/d1/frame-004.bmp" || fail "the saver's MotionZoom=0 moved"
expect 0 motion --saver "$saver/Drift.scr" "${screen[@]}" --motion-fps 5 --motion-zoom 30 \
  --plan in:0.5,0.5 "$photo" "$work/d2"
[ "$(wc -l <"$work/out")" -eq 6 ] || fail "--motion-fps 5 over the saver's: $(wc -l <"$work/out")"
cmp -s "$work/d2/frame-000.bmp" "$work/d2/frame-005.bmp" && fail "--motion-zoom 30 did not move"

# Refusals: one line, exit 2, and an existing output left whole.
cp "$work/s1.webp" "$work/keep.webp"
for args in "$work/missing.jpg" "$pics/reference_as.png" "--plan sideways:0.5,0.5 $photo" \
  "--plan in:1.5,0 $photo" "--plan in:0.5 $photo" "--plan in:-0,0.5 $photo" \
  "--plan in:nan,0.5 $photo" "--plan in:0.5,0.5x $photo" "--plan in:,0.5 $photo" \
  "--seed -1 $photo" "--seed 4294967296 $photo" "--seed x $photo" "--motion-fps 0 $photo" \
  "--motion-fps 61 $photo" "--motion-zoom 51 $photo" "--step 5 $photo" \
  "--saver $work/Nothing.scr $photo"; do
  # shellcheck disable=SC2086
  expect 2 motion "${screen[@]}" $args "$work/keep.webp"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line of error for: $args"
  cmp -s "$work/keep.webp" "$work/s1.webp" || fail "the old output changed for: $args"
done
expect 2 motion "${screen[@]}" "$photo"
# An output that cannot be written: a missing folder, a folder where a
# file stands, a frame whose name a folder has taken (the frames before
# it written, the run stopped with exit 1).
expect 1 motion "${screen[@]}" "$photo" "$work/no/such/folder/m.webp"
: >"$work/a-file"
expect 2 motion "${screen[@]}" "$photo" "$work/a-file"
mkdir -p "$work/taken/frame-002.bmp"
expect 1 motion "${screen[@]}" --interval 1 "$photo" "$work/taken"
[ -f "$work/taken/frame-001.bmp" ] && [ ! -e "$work/taken/frame-003.bmp" ] ||
  fail "a frame that cannot be written does not stop the run"

finish "orbeltool motion"
