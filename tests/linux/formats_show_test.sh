#!/usr/bin/env bash
# imagesaver's show of a picture folder of mixed formats: a JPEG (blue), a
# PNG (red, its top-left corner transparent), a TIFF (green) and a WebP file
# (yellow), 200 x 150 pixels each, centred on the show's grey. With
# [Extras] MoreFormats=1 the folder gives them in this order (the classic
# masks first) and the show cycles JPEG, PNG (its transparent corner grey),
# TIFF, WebP and back to the JPEG. Without the key the same folder gives
# the JPEG alone, and no other picture is ever shown.
#
# Usage: formats_show_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../support/mixed_formats_show.sh"
imagesaver=$(realpath "$1")

display_setup 640x480
xdotool mousemove 0 0 >/dev/null 2>&1 || true
saver="$TMP/saver"
mkdir -p "$saver/Pictures"
mixed_pictures "$saver/Pictures" 200x150 50x50+0+0

# rgb_at FILE X Y: the pixel as "R,G,B".
rgb_at() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | tail -n 1 |
    sed 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/'
}

# What the window shows now: jpg, png, tif, webp or nothing settled. The
# picture is centred: its centre at the window's, its corner 90, 65 off.
showing() {
  local file="$TMP/now.png"
  import -display "$DISPLAY" -window "$id" "$file" >/dev/null 2>&1 || return 0
  mixed_kind "$(rgb_at "$file" "$cx" "$cy")" "$(rgb_at "$file" $((cx - 90)) $((cy - 65)))"
}

for more in 1 0; do
  printf '%s\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=1' 'RandomImage=0' 'ImageSize=0' \
    'BackgroundColor=8421504' 'Back_Mode_UseColor=1' 'ShowSplash=0' 'PlayMusic=0' \
    '[Pictures]' "$saver/Pictures/=1" '[Extras]' "MoreFormats=$more" >"$saver/Mixed.002"
  (cd "$saver" && exec "$imagesaver" -window) 2>"$TMP/stderr" &
  pid=$!
  CLEANUP_PIDS+=("$pid")
  id=$(wait_for_window '^Screen Show$') || fail "no show window: $(head -c 300 "$TMP/stderr")"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  cx=$((WIDTH / 2)) cy=$((HEIGHT / 2))
  seen=$(follow_screens $([ "$more" = 1 ] && echo 15 || echo 8))
  kill -0 "$pid" 2>/dev/null || fail "imagesaver ended during the show"
  kill "$pid"
  ended_within "$pid" 5 || fail "imagesaver did not end"
  echo "MoreFormats=$more: the screens were:$seen"
  if [ "$more" = 1 ]; then
    [[ "$seen" =~ jpg\ png\ tif\ webp\ jpg ]] ||
      fail "with MoreFormats the show did not cycle jpg, png, tif, webp:$seen"
  else
    [[ "$seen" =~ ^\ jpg$ ]] || fail "without MoreFormats the show gave:$seen"
  fi
done
echo "all ok"
