#!/usr/bin/env bash
# imagesaver -root on two monitors of different sizes (a private Xorg
# server: the second monitor, 800 x 600, left of the primary one, 1024 x
# 768), for each value of [Extras] Monitors. Each monitor's part of the
# root window must equal, pixel for pixel, what orbeltool prepare gives for
# that monitor's size (a tiled background picture makes each prepared
# picture cover its whole screen):
#
#   no [Extras]  the primary shows the first picture, the second keeps the
#                root's own colour - exactly as before
#   1            the second monitor black
#   2            the first picture on both, each prepared for its size
#   3            the first picture on the primary, the second on the other
#   4            the first picture prepared for the bounding rectangle,
#                each monitor showing its part of it
#
# and a key pressed with the pointer over the second monitor ends the show
# (over the primary one without [Extras]).
#
# Then, with a picture every second, the second monitor is switched off
# under the running show (xrandr moves the primary to X's origin and
# shrinks the screen to it) and on again: with Monitors=3 the second
# monitor's window goes and comes back with a show of its own, its picture
# prepared for the monitor's size, the primary's window following the
# primary; with Monitors=4 the one window shrinks to the primary and spans
# both again, each time with the picture prepared for its new size. No
# monitor stays black beyond an interval on the way, and SIGTERM ends the
# show cleanly.
#
# Usage: monitors_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2") src=$(realpath "$3")
ROOT_COLOR="#3366cc"
PICTURES=(sunset.jpg meadow.jpg lighthouse.jpg)

start_monitors_display || fail "could not start Xorg with two monitors (xserver-xorg-video-dummy, as root)"
xsetroot -solid "$ROOT_COLOR" || fail "cannot colour the root window"
read -r PX PY PW PH <<<"${MONITORS_PRIMARY//,/ }"
read -r SX SY SW SH <<<"${MONITORS_SECOND//,/ }"
SPAN_W=$((PX + PW)) SPAN_H=$((PH > SH ? PH : SH))

saver="$TMP/saver"
mkdir -p "$saver"
cp "$src/samples/Demo/tile.bmp" "${PICTURES[@]/#/$src/samples/Demo/}" "$saver/"

settings() {
  {
    printf '%s\n' '[Set]' "ImageInterval=${2:-1000}" 'EffectSpeed2=1' 'RandomImage=0' \
      'BackgroundColor=3676224' 'Back_Mode_UseColor=0' 'Back_Image_UseTiled=1' \
      "Back_Image_Filename=$saver/tile.bmp" 'PlayMusic=0' '[Caption]' 'Position=0' '[Pictures]'
    printf '%s=1\n' "${PICTURES[@]}"
    [ "$1" = none ] || printf '%s\n' '[Extras]' "Monitors=$1"
  } >"$saver/Desk.002"
}
# ref NAME WxH X Y W H: the hash of that part of NAME prepared for WxH.
ref() {
  local out="$TMP/${1%.*}-$2.png"
  [ -f "$out" ] || (cd "$saver" && "$orbeltool" prepare --saver Desk.002 --screen "$2" "$1" "$out" \
    >/dev/null) || fail "orbeltool prepare failed on $1 at $2"
  crop_hash "$out" "$3" "$4" "$5" "$6"
}

settings none
p_first=$(ref sunset.jpg "${PW}x${PH}" 0 0 "$PW" "$PH")
s_first=$(ref sunset.jpg "${SW}x${SH}" 0 0 "$SW" "$SH")
s_second=$(ref meadow.jpg "${SW}x${SH}" 0 0 "$SW" "$SH")
span_p=$(ref sunset.jpg "${SPAN_W}x${SPAN_H}" "$PX" "$PY" "$PW" "$PH")
span_s=$(ref sunset.jpg "${SPAN_W}x${SPAN_H}" "$SX" "$SY" "$SW" "$SH")
s_black=$(solid_hash "$SW" "$SH" black)
s_root=$(solid_hash "$SW" "$SH" "$ROOT_COLOR")
[ "$s_first" != "$s_second" ] && [ "$span_p" != "$p_first" ] ||
  fail "the references cannot tell the modes apart"

# show_places: the place and size of every window of the show; places:
# what they must be for each mode (a window per monitor, or one over both).
show_places() {
  xdotool search --onlyvisible --name '^Screen Show$' getwindowgeometry --shell %@ 2>/dev/null |
    grep -E '^(X|Y|WIDTH|HEIGHT)=' | paste -d' ' - - - - | sort | paste -sd';'
}
primary_place="X=$PX Y=$PY WIDTH=$PW HEIGHT=$PH"
both_places=$(printf '%s\n' "$primary_place" "X=$SX Y=$SY WIDTH=$SW HEIGHT=$SH" | sort | paste -sd';')
declare -A places=([none]=$primary_place [1]=$both_places [2]=$both_places [3]=$both_places
  [4]="X=0 Y=0 WIDTH=$SPAN_W HEIGHT=$SPAN_H")

shot="$TMP/shot.png"
for mode in none 1 2 3 4; do
  monitors_want "$mode"
  settings "$mode"
  # shellcheck disable=SC2086
  xdotool mousemove $pointer >/dev/null 2>&1
  (cd "$saver" && exec "$imagesaver" -root) 2>"$TMP/stderr" &
  pid=$!
  CLEANUP_PIDS+=("$pid")
  wait_for_monitors "$pid" "$want_p" "$want_s" 30 "$shot" || {
    # Kept under a name of its own: another run may fail the same way.
    keep=$(mktemp --suffix=.png "/tmp/monitors-sdl-$mode.XXXXXX")
    cp "$shot" "$keep" 2>/dev/null
    fail "Monitors=$mode: not what the monitors should show ($MONITORS_SEEN;" \
      "$keep; stderr: $(head -c 300 "$TMP/stderr"))"
  }
  # The windows keep their places after the front end's checks of the
  # monitor (once a second), which only the classic window follows.
  sleep 2.5
  [ "$(show_places)" = "${places[$mode]}" ] ||
    fail "Monitors=$mode: the windows are at $(show_places), not ${places[$mode]}"
  xdotool key a
  ended_within "$pid" 10 || fail "Monitors=$mode: a key with the pointer at $pointer did not end it"
  [ "$ENDED_CODE" -eq 0 ] || fail "Monitors=$mode: imagesaver ended with code $ENDED_CODE"
  echo "Monitors=$mode: ok"
done

# One picture, twice: a transition every second to the same picture, each
# prepared for the monitor's size then.
PICTURES=(sunset.jpg sunset2.jpg)
cp "$saver/sunset.jpg" "$saver/sunset2.jpg"
primary="$PX,$PY,$PW,$PH" second="$SX,$SY,$SW,$SH"
# changed WHAT PARTS...: the monitors show PARTS after WHAT.
changed() {
  local what="$1"
  shift
  wait_for_parts "$pid" 30 "$shot" "$@" || {
    cp "$shot" /tmp/monitors-sdl-changes.png 2>/dev/null
    fail "Monitors=$mode, $what: not what the monitors should show ($PARTS_SEEN;" \
      "/tmp/monitors-sdl-changes.png; stderr: $(head -c 300 "$TMP/stderr"))"
  }
  echo "Monitors=$mode, $what: ok"
}
for mode in 3 4; do
  settings "$mode" 1
  if [ "$mode" = 3 ]; then
    both_p=$p_first both_s=$s_first
  else
    both_p=$span_p both_s=$span_s
  fi
  (cd "$saver" && exec "$imagesaver" -root) 2>"$TMP/stderr" &
  pid=$!
  CLEANUP_PIDS+=("$pid")
  changed "started" "$primary=$both_p" "$second=$both_s"
  xrandr --output DUMMY1 --off || fail "xrandr could not switch the second monitor off"
  changed "the second monitor off" "0,0,$PW,$PH=$p_first"
  xrandr --output DUMMY1 --mode 800x600_60 --pos 0x0 --output DUMMY0 --mode 1024x768 --pos 800x0 \
    --primary || fail "xrandr could not switch the second monitor on"
  changed "the second monitor on again" "$primary=$both_p" "$second=$both_s"
  kill -TERM "$pid"
  ended_within "$pid" 5 || fail "Monitors=$mode: SIGTERM did not end the show"
  [ "$ENDED_CODE" -eq 0 ] || fail "Monitors=$mode: the show ended with code $ENDED_CODE"
  [ -s "$TMP/stderr" ] && fail "Monitors=$mode: the show said: $(head -c 300 "$TMP/stderr")"
done
echo "all ok"
