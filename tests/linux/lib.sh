# Shared harness of the front end's end-to-end tests. Source it, then:
#
#   display_setup 1024x768   # a private Xvfb display, removed on exit with TMP
#   window_hash ID|root      # checksum of a window's pixels (8-bit RGB)
#   picture_hash FILE        # the same checksum of a picture file
#   ended_within PID SECONDS # true when PID ends in time; its code in ENDED_CODE
#
# Each test picks its own display number, so tests run in parallel.

set -u

TMP=$(mktemp -d /tmp/orbel-linux.XXXXXX)
XVFB_PID=""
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
  local geometry="$1" n d i
  for n in $(seq 0 40); do
    # A display number from our pid, clear of parallel tests.
    d=$(( 100 + ($$ + n * 7) % 800 ))
    [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] && continue
    Xvfb ":$d" -screen 0 "${geometry}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$d" ] && break
      sleep 0.1
    done
    if kill -0 "$XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$d" ]; then
      export DISPLAY=":$d"
      return 0
    fi
  done
  fail "could not start Xvfb"
}

window_hash() {
  import -display "$DISPLAY" -window "$1" png:- 2>/dev/null | convert - -depth 8 rgb:- 2>/dev/null |
    md5sum | cut -d' ' -f1
}

picture_hash() {
  convert "$1" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

ended_within() {
  local pid="$1" tenths i
  tenths=$(awk -v s="$2" 'BEGIN { printf "%d", s * 10 }')
  for i in $(seq 1 "$tenths"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && return 1
  ENDED_CODE=0
  wait "$pid" 2>/dev/null || ENDED_CODE=$?
  return 0
}

# wait_for_window NAME-REGEX [SECONDS]: prints the id of the first mapped
# window whose name matches.
wait_for_window() {
  local pattern="$1" seconds="${2:-30}" i id
  for i in $(seq 1 $(( seconds * 5 ))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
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
