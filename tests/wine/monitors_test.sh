#!/usr/bin/env bash
# The full-screen saver on two monitors of different sizes under Wine, 32-
# and 64-bit, for each value of [Extras] Monitors. The second monitor (800 x
# 600) lies left of the primary one (1024 x 768), so Windows places it at
# negative coordinates. Each monitor's part of the root window must equal,
# pixel for pixel, what orbeltool prepare gives for that monitor's size:
#
#   no [Extras]  the primary shows the first picture, the second keeps the
#                desktop (the root's own colour) - exactly as before
#   1            the second monitor black
#   2            the first picture on both, each prepared for its size
#   3            the first picture on the primary, the second on the other
#   4            the first picture prepared for the bounding rectangle,
#                each monitor showing its part of it
#
# A tiled background picture makes each prepared picture cover its whole
# screen, so the references are whole monitors.
# and a key pressed with the pointer over the second monitor ends the
# saver (over the primary one without [Extras], where nothing of the saver
# covers the second).
#
# Then the display changes under a running show (xrandr), with a picture
# every second: without [Extras] the primary monitor goes to 800 x 600 and
# back, and the window covers it again with the picture prepared for each
# size (the 32-bit build, when both are given); with Monitors=2 the second
# monitor is switched off (its window goes; the screen shrinks to the
# primary) and on again (a window with the primary's picture, prepared for
# its size; the 64-bit build). No monitor stays black beyond an interval
# on the way. First a probe checks that the process declares per-monitor
# DPI awareness and that Windows' monitor list is as laid out.
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
demo="$src/samples/Demo"
COLOR=3676224
ROOT_COLOR="#3366cc"
PICTURES=(sunset.jpg meadow.jpg lighthouse.jpg)

wine_setup monitors
xsetroot -solid "$ROOT_COLOR" || fail "cannot colour the root window"
read -r PX PY PW PH <<<"${MONITORS_PRIMARY//,/ }"
read -r SX SY SW SH <<<"${MONITORS_SECOND//,/ }"
SPAN_W=$((PX + PW)) SPAN_H=$((PH > SH ? PH : SH))

write_settings() {
  local file="$1" mode="$3" p
  {
    printf '%s\r\n' '[Set]' "ImageInterval=${4:-600}" 'EffectSpeed2=1' 'RandomImage=0' 'ImageSize=0' \
      "BackgroundColor=$COLOR" 'Back_Mode_UseColor=0' 'Back_Image_UseTiled=1' \
      "Back_Image_Filename=$(winepath -w "$2/tile.bmp" 2>/dev/null)" \
      'PlayMusic=0' '[Caption]' 'Position=0' '[Pictures]'
    for p in "${PICTURES[@]}"; do printf '%s=1\r\n' "$p"; done
    [ "$mode" = none ] || printf '%s\r\n' '[Extras]' "Monitors=$mode"
  } >"$file"
}

run_arch() {
  local dir="$1" label="$2"
  local tool="$dir/tests/win32/orbeltool.exe"
  [ -f "$tool" ] || fail "$label: $tool not built"
  local folder="$WINE_TMP/$label/saver" refs="$WINE_TMP/$label/refs"
  mkdir -p "$refs"

  # The process can declare per-monitor DPI awareness, and sees both
  # monitors, the second one at negative coordinates.
  local probe
  probe=$(wine_run 60 "$dir/tests/win32/monitor_probe.exe" | tr -d '\r') ||
    fail "$label: monitor_probe failed"
  [ "$probe" = "$(printf '%s\n' 'declared 1' 'awareness 2' \
    "monitor 0,0,$PW,$PH primary" "monitor -$SW,0,0,$SH")" ] ||
    [ "$probe" = "$(printf '%s\n' 'declared 1' 'awareness 2' \
      "monitor -$SW,0,0,$SH" "monitor 0,0,$PW,$PH primary")" ] ||
    fail "$label: the monitor probe saw: $probe"
  saver_copy "$dir" "$folder" Desk
  cp "$demo/tile.bmp" "${PICTURES[@]/#/$demo/}" "$folder/"

  # prepared NAME WxH: the reference file of NAME prepared for a screen.
  prepared() { echo "$refs/${1%.*}-$2.bmp"; }
  local name size
  for name in sunset.jpg meadow.jpg; do
    for size in "${PW}x${PH}" "${SW}x${SH}" "${SPAN_W}x${SPAN_H}"; do
      (cd "$folder" && wine_run 60 "$tool" prepare --screen "$size" --color "$COLOR" \
        --background tile.bmp --background-kind 1 "$name" \
        "$(winepath -w "$(prepared "$name" "$size")" 2>/dev/null)" >/dev/null) ||
        fail "$label: orbeltool prepare failed on $name at $size"
    done
  done
  local p_first s_first s_second s_black s_root span_p span_s
  p_first=$(crop_hash "$(prepared sunset.jpg "${PW}x${PH}")" 0 0 "$PW" "$PH")
  s_first=$(crop_hash "$(prepared sunset.jpg "${SW}x${SH}")" 0 0 "$SW" "$SH")
  s_second=$(crop_hash "$(prepared meadow.jpg "${SW}x${SH}")" 0 0 "$SW" "$SH")
  s_black=$(solid_hash "$SW" "$SH" black)
  s_root=$(solid_hash "$SW" "$SH" "$ROOT_COLOR")
  # The span picture's parts under each monitor (X places the span's left
  # edge, the second monitor's, at 0).
  span_p=$(crop_hash "$(prepared sunset.jpg "${SPAN_W}x${SPAN_H}")" "$PX" "$PY" "$PW" "$PH")
  span_s=$(crop_hash "$(prepared sunset.jpg "${SPAN_W}x${SPAN_H}")" "$SX" "$SY" "$SW" "$SH")
  [ "$s_first" != "$s_second" ] && [ "$span_p" != "$p_first" ] ||
    fail "$label: the references cannot tell the modes apart"

  local mode want_p want_s pointer shot="$WINE_TMP/$label/shot.png" pid
  for mode in none 1 2 3 4; do
    monitors_want "$mode"
    write_settings "$folder/Desk.002" "$folder" "$mode"
    # shellcheck disable=SC2086
    xdotool mousemove $pointer >/dev/null 2>&1
    saver_start "$folder" Desk /s
    pid=$SAVER_PID
    wait_for_window '^Screen Show$' 60 >/dev/null || fail "$label, Monitors=$mode: no window"
    wait_for_monitors "$pid" "$want_p" "$want_s" 60 "$shot" || {
      # Kept under a name of its own: another run may fail the same way.
      local keep
      keep=$(mktemp --suffix=.png "/tmp/monitors-$label-$mode.XXXXXX")
      cp "$shot" "$keep" 2>/dev/null
      fail "$label, Monitors=$mode: not what the monitors should show ($MONITORS_SEEN; $keep)"
    }
    xdotool key a
    ended_within "$pid" 20 || fail "$label, Monitors=$mode: a key with the pointer at $pointer did not end it"
    echo "$label: Monitors=$mode: ok"
  done
  display_changes "$label" "$folder"
}

# display_changes LABEL FOLDER: the display changes under a running show,
# as the header says, with the references run_arch made (s_first, the
# first picture at 800 x 600, is what the primary shows at that size).
display_changes() {
  local label="$1" folder="$2" shot="$WINE_TMP/$1/shot.png" pid
  # One picture, twice: a transition every second to the same picture,
  # each prepared for the monitor's size then.
  local PICTURES=(sunset.jpg sunset2.jpg)
  cp "$folder/sunset.jpg" "$folder/sunset2.jpg"
  local primary="$PX,$PY,$PW,$PH" second="$SX,$SY,$SW,$SH" small="$PX,$PY,$SW,$SH"
  # changed WHAT PARTS...: the monitors show PARTS after WHAT.
  changed() {
    local what="$1"
    shift
    wait_for_parts "$pid" 30 "$shot" "$@" || {
      cp "$shot" "/tmp/monitors-$label-changes.png" 2>/dev/null
      fail "$label: $what: not what the monitors should show ($PARTS_SEEN;" \
        "/tmp/monitors-$label-changes.png)"
    }
    echo "$label: $what: ok"
  }
  both_on() {
    xrandr --output DUMMY1 --mode 800x600_60 --pos 0x0 \
      --output DUMMY0 --mode 1024x768 --pos 800x0 --primary || fail "xrandr failed"
  }

  # Both builds run the same code: with both given, the 32-bit one takes
  # the resize and the 64-bit one the monitor off and on. The halves run
  # inside this function, with its settings and helpers.
  local all=1
  [ -n "${ORBEL_WIN32_DIR:-}" ] && [ -n "${ORBEL_WIN64_DIR:-}" ] && all=0
  if [ "$all" = 1 ] || [ "$label" = win32 ]; then
    display_resize "$label" "$folder"
  fi
  if [ "$all" = 1 ] || [ "$label" = win64 ]; then
    display_monitor_off_on "$label" "$folder"
  fi
}

display_resize() {
  local label="$1" folder="$2" pid
  write_settings "$folder/Desk.002" "$folder" none 1
  xdotool mousemove $((PX + 100)) 300 >/dev/null 2>&1
  saver_start "$folder" Desk /s
  pid=$SAVER_PID
  changed "no [Extras], started" "$primary=$p_first" "$second=$s_root"
  xrandr --output DUMMY0 --mode 800x600 || fail "xrandr could not set 800x600"
  changed "no [Extras], the primary at 800x600" "$small=$s_first" "$second=$s_root"
  both_on
  changed "no [Extras], the primary back at 1024x768" "$primary=$p_first" "$second=$s_root"
  # X may have moved the pointer as the screen changed; the keyboard goes
  # to the window under it.
  xdotool mousemove $((PX + 100)) 300 >/dev/null 2>&1
  xdotool key a
  ended_within "$pid" 20 || fail "$label: a key did not end the show after the changes"
}

display_monitor_off_on() {
  local label="$1" folder="$2" pid
  write_settings "$folder/Desk.002" "$folder" 2 1
  xdotool mousemove $((SX + 100)) 300 >/dev/null 2>&1
  saver_start "$folder" Desk /s
  pid=$SAVER_PID
  changed "Monitors=2, started" "$primary=$p_first" "$second=$s_first"
  xrandr --output DUMMY1 --off || fail "xrandr could not switch the second monitor off"
  # xrandr moves the primary to X's origin and shrinks the screen to it.
  changed "Monitors=2, the second monitor off" "0,0,$PW,$PH=$p_first"
  both_on
  changed "Monitors=2, the second monitor on again" "$primary=$p_first" "$second=$s_first"
  xdotool mousemove $((SX + 100)) 300 >/dev/null 2>&1
  xdotool key a
  ended_within "$pid" 20 || fail "$label: a key over the second monitor did not end the show"
}

for_each_windows_build run_arch
