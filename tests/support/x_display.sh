# The pieces every end-to-end test on a private X display shares (the Wine
# tests, the Linux front end's, the Linux settings dialog's). Source it;
# the caller kills XVFB_PID when it is done.
#
#   start_private_display 1024x768   # a private Xvfb; sets DISPLAY and XVFB_PID
#   wait_for_window NAME-REGEX [S]   # prints the id of the first such mapped window
#   ended_within PID SECONDS         # true when PID ends in time; its code in ENDED_CODE
#   picture_hash FILE                # checksum of a picture file's pixels (8-bit RGB)

XVFB_PID="${XVFB_PID:-}"

# A display number from our pid, clear of parallel tests and other users;
# false when no Xvfb would start.
start_private_display() {
  local geometry="$1" n d i
  for n in $(seq 0 40); do
    d=$((100 + ($$ + n * 7) % 800))
    { [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; } && continue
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
  XVFB_PID=""
  return 1
}

wait_for_window() {
  local pattern="$1" seconds="${2:-30}" i id
  for i in $(seq 1 $((seconds * 5))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Tenths of seconds allowed, e.g. 2.5.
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

picture_hash() {
  convert "$1" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}
