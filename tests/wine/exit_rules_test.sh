#!/usr/bin/env bash
# How the full-screen show ends, driven with real input under Wine, 32- and
# 64-bit. Each case starts a saver with a few settings and plays steps:
#
#   key K / click B / moves N   xdotool input (B: 1 left, 2 middle, 3 right;
#                               N moves to distinct points, 40 ms apart)
#   slow-moves N                N moves half a second apart: at most four
#                               between two of the show's 2-second resets
#   pause S                     S seconds without input
#   running                     the show is still there 1.5 s later
#   ends                        the saver ends within 5 s, with exit code 0
#   seven-moves-end             after a 2.1 s pause (the show forgets
#                               ignored moves every 2 s), seven quick moves
#                               end it; a burst that straddles the show's
#                               2-second reset is tried again, up to 4 times
#   screensave                  the system's SC_SCREENSAVE request is posted
#   swallowed                   the saver took it from its queue and the
#                               system's default handling never saw it (in
#                               Wine's trace; it starts no saver of its own)
#   second                      a second copy started now ends at once with
#                               code 0 and shows no window of its own
#   password ANSWER             the test PASSWORD.CPL answers ANSWER from now
#   asked ANSWER                the module was asked once since, for the
#                               "Screen Show" window, and answered ANSWER
#
# The defaults end on a key or a left or right click, never on moves or the
# middle button; MouseMove ends on the seventh quick move, not on the sixth
# nor on slow movement; OnlyEscKeyExit leaves only Escape; ShowCursor
# ignores the mouse and ends on any key even with KeyboardPress off; with
# "ScreenSaveUsePassword" set the module decides, a refusal keeping the
# show running.
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
wine_setup 640x480

# The test password module answers as PWD_ANSWER says at each call, and
# logs the calls in PWD_LOG.
PWD_LOG="$WINE_TMP/password.log" PWD_ANSWER="$WINE_TMP/password.answer"
ORBEL_TEST_PASSWORD=$(winepath -w "$PWD_ANSWER" 2>/dev/null)
ORBEL_TEST_PASSWORD_LOG=$(winepath -w "$PWD_LOG" 2>/dev/null)
export ORBEL_TEST_PASSWORD ORBEL_TEST_PASSWORD_LOG

# moves N: one xdotool process makes all N moves, so a burst lasts N x 40 ms
# however busy the machine is; a process per move took more than the
# show's 2-second window for seven moves on a loaded machine.
MOVE_N=0
moves() {
  local i args=()
  for i in $(seq 1 "$1"); do
    MOVE_N=$((MOVE_N + 1))
    args+=(mousemove $((40 + (MOVE_N * 37) % 560)) $((40 + (MOVE_N * 53) % 400)) sleep 0.04)
  done
  xdotool "${args[@]}"
}

# run_case LABEL DIR NAME SETTINGS STEP...: SETTINGS are [Set] lines
# separated by ';' (may be empty).
run_case() {
  local label="$1" dir="$2" name="$3" settings="$4"
  shift 4
  local folder="$WINE_TMP/$label/$name"
  saver_copy "$dir" "$folder" Exit
  cp "$src/samples/Demo/shapes.bmp" "$folder/"
  {
    # The case's settings first: of two keys of one name, the first counts.
    printf '[Set]\r\n'
    [ -n "$settings" ] && printf '%s\r\n' "${settings//;/$'\r\n'}"
    printf 'ImageInterval=1\r\nEffectSpeed2=1\r\nPlayMusic=0\r\n'
    printf '[Pictures]\r\nshapes.bmp=1\r\n'
  } >"$folder/Exit.002"
  xdotool mousemove 320 240
  : >"$PWD_LOG"
  echo refuse >"$PWD_ANSWER"
  SAVER_STDERR="$folder/wine.log" saver_start "$folder" Exit /s
  local pid=$SAVER_PID
  wait_for_window '^Screen Show$' 60 >/dev/null || fail "$label $name: no 'Screen Show' window"
  # Let the start-up settle: the mouse moves the system makes as the window
  # appears are forgotten with the show's next 2-second reset.
  sleep 2.5
  local step arg attempt lines
  for step in "$@"; do
    arg=${step#* }
    case "$step" in
      key\ *) xdotool key "$arg" ;;
      click\ *) xdotool click "$arg" ;;
      moves\ *) moves "$arg" ;;
      pause\ *) sleep "$arg" ;;
      slow-moves\ *) for attempt in $(seq 1 "$arg"); do moves 1 && sleep 0.46; done ;;
      running)
        ended_within "$pid" 1.5 && fail "$label $name: the saver ended (code $ENDED_CODE) before: $step"
        xdotool search --onlyvisible --name '^Screen Show$' >/dev/null 2>&1 ||
          fail "$label $name: the show's window went away" ;;
      ends)
        ended_within "$pid" 5 || fail "$label $name: the saver did not end"
        [ "$ENDED_CODE" -eq 0 ] || fail "$label $name: the saver ended with code $ENDED_CODE" ;;
      seven-moves-end)
        for attempt in 1 2 3 4; do
          sleep 2.1
          moves 7
          ended_within "$pid" 3 && break
        done
        kill -0 "$pid" 2>/dev/null && fail "$label $name: seven quick moves did not end the saver"
        echo "$label $name: ended on a burst of seven moves (attempt $attempt)" ;;
      screensave)
        wine_run 30 "$dir/tests/win32/post_screensave.exe" "Screen Show" >/dev/null ||
          fail "$label $name: could not post SC_SCREENSAVE" ;;
      swallowed)
        grep -q 'WM_SYSCOMMAND.* wp f140' "$folder/wine.log" ||
          fail "$label $name: SC_SCREENSAVE never reached the saver's queue"
        grep -q 'handle_sys_command.*f140' "$folder/wine.log" &&
          fail "$label $name: SC_SCREENSAVE went on to the system's default handling" ;;
      second)
        local second_start=$SECONDS
        SAVER_WINEDEBUG=-all saver_start "$folder" Exit /s
        ended_within "$SAVER_PID" 30 || fail "$label $name: a second copy kept running"
        [ "$ENDED_CODE" -eq 0 ] || fail "$label $name: a second copy ended with code $ENDED_CODE"
        [ "$(xdotool search --onlyvisible --name '^Screen Show$' 2>/dev/null | wc -l)" -eq 1 ] ||
          fail "$label $name: a second 'Screen Show' window showed"
        echo "$label $name: a second copy ended after $((SECONDS - second_start)) s" ;;
      password\ *) echo "$arg" >"$PWD_ANSWER" ;;
      asked\ *)
        lines=$(grep -c . "$PWD_LOG" 2>/dev/null || true)
        [ "$lines" = 1 ] || fail "$label $name: the password module was asked $lines times"
        grep -q "window=\"Screen Show\" answer=$arg" "$PWD_LOG" ||
          fail "$label $name: the password module saw: $(cat "$PWD_LOG")"
        : >"$PWD_LOG" ;;
      *) fail "unknown step '$step'" ;;
    esac
  done
  saver_stop "$pid"
  echo "$label $name: ok"
}

run_arch() {
  local dir="$1" label="$2"
  local cpl="$dir/tests/win32/PASSWORD.CPL" post="$dir/tests/win32/post_screensave.exe"
  [ -f "$cpl" ] || fail "$label: $cpl not built"
  [ -f "$post" ] || fail "$label: $post not built"

  run_case "$label" "$dir" defaults "" "moves 12" "click 2" running "key x" ends
  run_case "$label" "$dir" left-click "" "click 1" ends
  run_case "$label" "$dir" right-click "" "click 3" ends
  SAVER_WINEDEBUG=+msg,+win run_case "$label" "$dir" screensave "ImageInterval=60" screensave \
    running swallowed second running "key Return" ends
  run_case "$label" "$dir" mouse-move "MouseMove=1" "moves 6" running "pause 2.1" \
    "slow-moves 14" running seven-moves-end
  run_case "$label" "$dir" only-escape "OnlyEscKeyExit=1" "key x" "click 1" "click 3" "moves 12" running \
    "key Escape" ends
  run_case "$label" "$dir" show-cursor "ShowCursor=1;KeyboardPress=0" "click 1" "moves 12" running \
    "key x" ends

  # A password: the module in the system folder this build's processes see
  # (32-bit ones are redirected to syswow64), the flag under HKLM.
  local sysdir=system32
  [ "$label" = win32 ] && sysdir=syswow64
  cp "$cpl" "$WINEPREFIX/drive_c/windows/$sysdir/PASSWORD.CPL"
  timeout 60 wine reg add 'HKLM\Control Panel\desktop' /v ScreenSaveUsePassword /t REG_DWORD \
    /d 1 /f >/dev/null 2>&1 || fail "$label: could not set ScreenSaveUsePassword"
  run_case "$label" "$dir" password "" "password refuse" "key x" running "asked refuse" "click 1" running \
    "asked refuse" "password accept" "key x" ends "asked accept"
  timeout 60 wine reg delete 'HKLM\Control Panel\desktop' /v ScreenSaveUsePassword /f \
    >/dev/null 2>&1 || fail "$label: could not remove ScreenSaveUsePassword"
  rm -f "$WINEPREFIX/drive_c/windows/$sysdir/PASSWORD.CPL"
  echo "$label: ok"
}

for_each_windows_build run_arch
