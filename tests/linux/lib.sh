# Shared harness of the front end's end-to-end tests. Source it, then:
#
#   display_setup 1024x768   # a private Xvfb display, removed on exit with TMP
#   window_hash ID|root      # checksum of a window's pixels (8-bit RGB)
#
# and what tests/support/x_display.sh gives (picture_hash, ended_within,
# wait_for_window).
#
# Each test picks its own display number, so tests run in parallel.

set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_display.sh"

TMP=$(mktemp -d /tmp/orbel-linux.XXXXXX)
CLEANUP_PIDS=()

cleanup() {
  local p
  for p in "${CLEANUP_PIDS[@]}"; do kill "$p" >/dev/null 2>&1 || true; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" >/dev/null 2>&1 || true
  rm -rf "$TMP"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

display_setup() {
  start_private_display "$1" || fail "could not start Xvfb"
  # Xvfb resets when its last client leaves and refuses connections while
  # it does: a program started just as the one before it ended would find
  # no display. One client stays connected for the whole test.
  xprop -root -spy >/dev/null 2>&1 &
  CLEANUP_PIDS+=($!)
}

window_hash() {
  import -display "$DISPLAY" -window "$1" png:- 2>/dev/null | convert - -depth 8 rgb:- 2>/dev/null |
    md5sum | cut -d' ' -f1
}

# wait_for_hash WINDOW HASH [SECONDS]: true once the window shows exactly
# the picture of HASH.
wait_for_hash() {
  local window="$1" want="$2" seconds="${3:-30}" i
  for i in $(seq 1 $(( seconds * 4 ))); do
    [ "$(window_hash "$window")" = "$want" ] && return 0
    sleep 0.25
  done
  return 1
}

# sound_server: a private PulseAudio server with a null sink "cap" as the
# default output, for this test alone (stopped on exit); recording_start
# OUT.wav records what the sink plays until recording_stop.
sound_server() {
  PULSE_DIR="$TMP/pulse"
  mkdir -p "$PULSE_DIR/run" && chmod 700 "$PULSE_DIR/run"
  export XDG_RUNTIME_DIR="$PULSE_DIR/run"
  HOME="$PULSE_DIR" pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
    --load="module-null-sink sink_name=cap" \
    --load="module-native-protocol-unix auth-anonymous=1" >/dev/null 2>&1 ||
    fail "could not start a PulseAudio server"
  trap 'HOME="$PULSE_DIR" pulseaudio --kill >/dev/null 2>&1; cleanup' EXIT
  pactl set-default-sink cap || fail "no null sink"
}
recording_start() {
  RECORDING="$1"
  parecord --device=cap.monitor --latency-msec=20 --file-format=wav "$RECORDING" &
  RECORDER=$!
  CLEANUP_PIDS+=("$RECORDER")
  local i
  for i in $(seq 1 100); do
    [ -f "$RECORDING" ] && [ "$(stat -c %s "$RECORDING")" -gt 20000 ] && return 0
    sleep 0.1
  done
  fail "the recorder did not start"
}
# SIGINT: the recorder writes out what it holds (SIGTERM would lose it).
recording_stop() {
  kill -INT "$RECORDER"
  wait "$RECORDER" 2>/dev/null
}
