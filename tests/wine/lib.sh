# Shared harness for the end-to-end tests that run Windows programs under
# Wine. Source it from a test script:
#
#   . "$(dirname "$0")/lib.sh"
#   wine_setup            # private Xvfb display + fresh Wine prefix with its
#                         # desktop up, cleaned on exit
#   wine_run 30 prog.exe args...   # runs with a time bound, returns its exit code
#   shot out.png          # screenshot of the whole display
#
# and what tests/support/x_display.sh gives (wait_for_window, ended_within,
# picture_hash), below the saver helpers.
#
# Every test gets its own prefix (a prefix made before wine32 was installed
# cannot start programs; under ctest a copy of the run's fresh one, see
# ORBEL_WINE_TEMPLATE below) and its own display number, so tests may run in
# parallel.

set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_display.sh"

WINE_TMP=""
XVFB_PID=""

wine_cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "${WINEPREFIX:-}" ]; then
    WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" >/dev/null 2>&1 || true
  [ -n "$WINE_TMP" ] && rm -rf "$WINE_TMP"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# wine_setup [WIDTHxHEIGHT | monitors]; "monitors": two monitors of
# different sizes on a private Xorg server (start_monitors_display).
wine_setup() {
  local geometry="${1:-1024x768}"
  WINE_TMP=$(mktemp -d /tmp/orbel-wine.XXXXXX)
  trap wine_cleanup EXIT
  if [ "$geometry" = monitors ]; then
    start_monitors_display ||
      fail "could not start Xorg with two monitors (xserver-xorg-video-dummy, as root)"
  else
    start_private_display "$geometry" || fail "could not start Xvfb"
  fi
  wine_environment "$WINE_TMP/prefix"
  # The prefix is made now, so the first timed run does not pay for it.
  if [ -n "${ORBEL_WINE_TEMPLATE:-}" ] && [ -f "$ORBEL_WINE_TEMPLATE/system.reg" ] &&
    [ "${WINEARCH:-win64}" = win64 ]; then
    # A copy of the fresh prefix this ctest run made once
    # (prefix_template.sh): the same prefix, this test's alone, in some 5 s
    # where wineboot takes 15-25 s. The template is a 64-bit prefix; a test
    # that asks for a 32-bit one (WINEARCH=win32) makes its own.
    cp -a "$ORBEL_WINE_TEMPLATE" "$WINEPREFIX" || fail "could not copy $ORBEL_WINE_TEMPLATE"
  else
    wine_make_prefix || true
  fi
  # Keep one server for the whole test: by default it quits a few seconds
  # after its last program, and a program that starts just then loses its
  # connection ("recvmsg: Connection reset by peer"). wine_cleanup kills it.
  wineserver -p >/dev/null 2>&1 || true
  start_desktop_keeper
}

# wine_environment PREFIX: the Wine variables every test runs with.
wine_environment() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# wine_make_prefix: makes $WINEPREFIX a fresh prefix and waits until its
# server has ended (false when it has not in a minute).
wine_make_prefix() {
  timeout 180 wineboot -i >/dev/null 2>&1
  timeout 60 wineserver -w >/dev/null 2>&1
}

# start_desktop_keeper: keeps the prefix's desktop process up for the whole
# test, as a Windows desktop always is (tests/win32/desktop_keeper.cpp says
# why). A desktop that does not answer is started once more before the
# test gives up: that start is Wine's, not the saver's.
start_desktop_keeper() {
  local keeper="" dir attempt i
  for dir in "${ORBEL_WIN32_DIR:-}" "${ORBEL_WIN64_DIR:-}"; do
    if [ -n "$dir" ] && [ -f "$dir/tests/win32/desktop_keeper.exe" ]; then
      keeper="$dir/tests/win32/desktop_keeper.exe"
      break
    fi
  done
  [ -n "$keeper" ] || fail "desktop_keeper.exe is not built (ORBEL_WIN32_DIR / ORBEL_WIN64_DIR)"
  for attempt in 1 2; do
    wine "$keeper" >"$WINE_TMP/keeper.out" 2>/dev/null &
    local keeper_pid=$!
    for i in $(seq 1 1300); do
      grep -q '^ready' "$WINE_TMP/keeper.out" && return 0
      kill -0 "$keeper_pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "note: the Wine desktop did not answer (attempt $attempt); $(display_report)" >&2
    kill "$keeper_pid" $(prefix_process 'explorer.exe') >/dev/null 2>&1
    wait "$keeper_pid" 2>/dev/null
  done
  fail "the Wine desktop did not start"
}

# wine_run SECONDS PROGRAM [ARGS...]: runs PROGRAM under Wine, killing it after
# SECONDS; prints nothing of Wine's own; returns the program's exit code
# (124 on time-out).
wine_run() {
  local seconds="$1"
  shift
  timeout --kill-after=5 "$seconds" wine "$@"
}

# wine_start PROGRAM [ARGS...]: starts PROGRAM in the background; its pid is in
# WINE_PID.
wine_start() {
  wine "$@" &
  WINE_PID=$!
}

# shot FILE: screenshot of the whole display.
shot() {
  import -display "$DISPLAY" -window root "$1" >/dev/null 2>&1
}

# pixel FILE X Y: prints the pixel as "R,G,B" (0-255).
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info: 2>/dev/null
}

# for_each_windows_build FUNCTION: calls FUNCTION DIR LABEL for the 32-bit
# (win32) and the 64-bit (win64) build folders given in ORBEL_WIN32_DIR and
# ORBEL_WIN64_DIR; fails when neither is given.
for_each_windows_build() {
  local fn="$1" ran=0 pair dir label
  for pair in "${ORBEL_WIN32_DIR:-}:win32" "${ORBEL_WIN64_DIR:-}:win64"; do
    dir="${pair%:*}" label="${pair##*:}"
    [ -n "$dir" ] || continue
    "$fn" "$dir" "$label"
    ran=$((ran + 1))
  done
  [ "$ran" -gt 0 ] || fail "no Windows build folder given (ORBEL_WIN32_DIR / ORBEL_WIN64_DIR)"
}

# peer_decode BUILD-DIR LABEL NAMES...: the build's codec_peer decodes the
# files NAMES of $WINE_TMP/files under Wine, as tests/bmp_variants/
# decode_files.h says: the pictures go to $WINE_TMP/LABEL, the answers
# (without carriage returns) to $WINE_TMP/LABEL.log.
peer_decode() {
  local dir="$1" label="$2"
  shift 2
  local peer="$dir/tests/win32/codec_peer.exe" out="$WINE_TMP/$label"
  [ -f "$peer" ] || fail "$label: $peer not built"
  mkdir -p "$out"
  (cd "$WINE_TMP/files" && wine_run 300 "$peer" decode "..\\$label" "$@") >"$out.crlf" ||
    { tail -n 5 "$out.crlf" >&2; fail "$label: codec_peer decode failed"; }
  tr -d '\r' <"$out.crlf" >"$out.log"
}

# ---- running a saver ---------------------------------------------------------

# saver_copy BUILD-DIR FOLDER NAME: copies the build's ImageSaver.scr into
# FOLDER as NAME.scr (the settings file is then FOLDER/NAME.002).
saver_copy() {
  local scr="$1/src/app/ImageSaver.scr"
  [ -f "$scr" ] || fail "$scr not built"
  mkdir -p "$2"
  cp "$scr" "$2/$3.scr"
}

# saver_start FOLDER NAME ARGS...: starts FOLDER/NAME.scr with ARGS in the
# background, from its folder; its pid is in SAVER_PID. Wine's messages go
# to the file SAVER_STDERR when it is set (with WINEDEBUG as SAVER_WINEDEBUG
# says, when that is set).
saver_start() {
  local folder="$1" name="$2"
  shift 2
  (cd "$folder" && WINEDEBUG="${SAVER_WINEDEBUG:-$WINEDEBUG}" exec wine "$name.scr" "$@" \
    2>>"${SAVER_STDERR:-/dev/stderr}") &
  SAVER_PID=$!
}

# dialog_start WHAT FOLDER NAME: starts FOLDER/NAME.scr /c from its folder
# (Wine's messages in $WINE_TMP/dialog.err); its pid in DIALOG_PID, the
# dialog's window in DIALOG_WINDOW. When no dialog comes in 60 s, fails
# saying whether the saver still runs and what was on the display.
dialog_start() {
  local what="$1" folder="$2" name="$3" state="still running"
  (cd "$folder" && exec wine "$name.scr" /c >/dev/null 2>"$WINE_TMP/dialog.err") &
  DIALOG_PID=$!
  DIALOG_WINDOW=$(wait_for_window '^Image Saver Setting$' 60) && return 0
  kill -0 "$DIALOG_PID" 2>/dev/null || { wait "$DIALOG_PID"; state="ended with code $?"; }
  fail "$what: the dialog did not appear in 60 s; the saver $state; $(display_report);" \
    "Wine said: $(tail -c 600 "$WINE_TMP/dialog.err")"
}

# saver_stop PID: ends a saver that a test leaves running.
saver_stop() {
  kill "$1" >/dev/null 2>&1 || true
  ended_within "$1" 5 || kill -9 "$1" >/dev/null 2>&1 || true
  wait "$1" 2>/dev/null || true
}

# screen_hash: checksum of the display's pixels (8-bit RGB), for comparing
# a screen with a picture exactly.
screen_hash() {
  import -display "$DISPLAY" -window root -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# ---- nothing crashed, nothing popped up --------------------------------------

# prefix_process PATTERN: pids of the programs of this test's Wine prefix
# whose command line holds PATTERN (Wine starts winedbg on a crash).
prefix_process() {
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    { tr '\0' '\n' <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qi "$1" && echo "$pid"; } 2>/dev/null
  done
}

# saver_process NAME: the pid of the running NAME.scr's own Linux process
# (a 64-bit program started by the 32-bit loader runs as a new process
# beside the start.exe that waits for it, and either may be listed first).
saver_process() {
  local pid
  for pid in $(prefix_process "$1.scr /s"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qi 'start.exe' || echo "$pid"
  done | head -n 1
}

# no_other_window WHAT EXPECTED: fails unless every named window on the
# display matches EXPECTED (a regex; empty: no named window at all) and no
# winedbg runs: a message box, a crash dialog or a window left behind
# would be one.
no_other_window() {
  local id name
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
    [ -z "$name" ] && continue
    [ -n "$2" ] && [[ "$name" =~ $2 ]] && continue
    fail "$1: a window '$name' is on the display"
  done
  [ -z "$(prefix_process winedbg)" ] || fail "$1: winedbg runs (a program crashed)"
}

# display_report: one line naming the windows on the display and the
# programs of this test's prefix, for a failure message that says what was
# there instead of what was awaited.
display_report() {
  local id name names="" programs="" pid visible
  visible=$(xdotool search --onlyvisible --name '' 2>/dev/null)
  for id in $(xdotool search --name '' 2>/dev/null); do
    name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
    [ -z "$name" ] && continue
    grep -qx "$id" <<<"$visible" && name="$name, mapped"
    names="$names'$name' "
  done
  for pid in $(prefix_process '.'); do
    programs="$programs$({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null | sed 's/ *$//' | cut -c1-60)($(
      awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)) "
  done
  echo "windows: ${names:-none}; programs: ${programs:-none}"
}

# ---- sound ------------------------------------------------------------------

# pulse_start: a private PulseAudio server whose default sink is the null
# sink "cap", for programs started from now on. Call it before wine_setup,
# then: trap 'pulse_stop; wine_cleanup' EXIT.
pulse_start() {
  PULSE_DIR=$(mktemp -d /tmp/orbel-pulse.XXXXXX)
  export XDG_RUNTIME_DIR="$PULSE_DIR/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  HOME="$PULSE_DIR" pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
    --load="module-null-sink sink_name=cap" \
    --load="module-native-protocol-unix auth-anonymous=1" >/dev/null 2>&1 ||
    { rm -rf "$PULSE_DIR"; fail "could not start a PulseAudio server"; }
  pactl set-default-sink cap || { pulse_stop; fail "no null sink"; }
}

pulse_stop() {
  HOME="$PULSE_DIR" pulseaudio --kill >/dev/null 2>&1 || true
  rm -rf "$PULSE_DIR"
}
