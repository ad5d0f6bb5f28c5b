# The pieces every end-to-end test on a private X display shares (the Wine
# tests, the Linux front end's, the Linux settings dialog's). Source it;
# the caller kills XVFB_PID when it is done.
#
#   start_private_display 1024x768   # a private Xvfb; sets DISPLAY and XVFB_PID
#   wait_for_window NAME-REGEX [S]   # prints the id of the first such mapped window
#   ended_within PID SECONDS         # true when PID ends in time; its code in ENDED_CODE
#   picture_hash FILE                # checksum of a picture file's pixels (8-bit RGB)

XVFB_PID="${XVFB_PID:-}"

# Display numbers: each test tries numbers from its pid (100-899, clear of
# the low numbers people start by hand) and keeps the first its own server
# wins. Two tests, of this run or of another worktree's, may try the same
# number at the same moment: the server whose pid is in the display's lock
# file has it; the other server is going to exit, and its starter moves on
# (a socket alone could be the winner's).

# display_won PID D [TENTHS]: true once the server PID holds display :D
# (its lock and its socket); false when it ends first or after TENTHS
# tenths of seconds (50 by default), the server then stopped.
display_won() {
  local pid="$1" d="$2" i
  for i in $(seq 1 "${3:-50}"); do
    kill -0 "$pid" 2>/dev/null || break
    if [ -e "/tmp/.X11-unix/X$d" ] &&
      [ "$(tr -d ' \n' <"/tmp/.X$d-lock" 2>/dev/null)" = "$pid" ]; then
      return 0
    fi
    sleep 0.1
  done
  kill "$pid" >/dev/null 2>&1
  wait "$pid" 2>/dev/null
  return 1
}

# A private Xvfb; false when none would start.
start_private_display() {
  local geometry="$1" n d
  for n in $(seq 0 40); do
    d=$((100 + ($$ + n * 7) % 800))
    { [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; } && continue
    Xvfb ":$d" -screen 0 "${geometry}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    if display_won "$XVFB_PID" "$d"; then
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

# start_dummy_display: a private Xorg server with the dummy driver, whose
# outputs (DUMMY0 the first) xrandr can switch on, size and place (Xvfb's
# screen cannot change). Sets DISPLAY and XVFB_PID (the same clean-up ends
# it); false when no such server starts. Needs root.
start_dummy_display() {
  local n d conf log stalled=0 log_tail=""
  command -v Xorg >/dev/null && command -v xrandr >/dev/null || return 1
  conf=$(mktemp /tmp/orbel-xorg.XXXXXX.conf)
  log="${conf%.conf}.log"
  cat >"$conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5-1000
  VertRefresh 5-200
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3000 1200
  EndSubSection
EndSection
CONF
  # A server holds its display (lock and socket) before its driver is set
  # up, and may still fail or stall there (10 s, as long as a start may take
  # before it holds the display): such a server is stopped and the next
  # number tried (three such servers at most), and the last one's log is
  # shown.
  for n in $(seq 0 40); do
    d=$((100 + ($$ + n * 7) % 800))
    { [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; } && continue
    Xorg ":$d" -config "$conf" -noreset -nolisten tcp -sharevts -novtswitch -logfile "$log" \
      >/dev/null 2>&1 &
    XVFB_PID=$!
    if display_won "$XVFB_PID" "$d" 100; then
      if x_server_ready "$XVFB_PID" ":$d" 100; then
        export DISPLAY=":$d"
        break
      fi
      kill "$XVFB_PID" >/dev/null 2>&1
      wait "$XVFB_PID" 2>/dev/null
      stalled=$((stalled + 1))
    fi
    XVFB_PID=""
    log_tail=$(tail -n 12 "$log" 2>/dev/null)
    [ "$stalled" -lt 3 ] || break
  done
  # The server keeps its log open; nobody reads it after a start.
  rm -f "$conf" "$log" "$log.old"
  if [ -z "$XVFB_PID" ]; then
    [ -n "$log_tail" ] && printf 'Xorg said:\n%s\n' "$log_tail" >&2
    return 1
  fi
  return 0
}

# x_server_ready PID DISPLAY TENTHS: true once the server PID on DISPLAY
# answers a client; false when it ends first or after TENTHS tenths of
# seconds.
x_server_ready() {
  local i
  for i in $(seq 1 "$3"); do
    DISPLAY="$2" xrandr --current >/dev/null 2>&1 && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# start_monitors_display: a private X server with two monitors of different
# sizes, for the tests of the saver on more monitors (Xvfb offers a program
# one monitor whatever it is told; Xorg's dummy driver offers outputs that
# xrandr can place). X coordinates: the second monitor, 800 x 600, at 0,0,
# and the primary, 1024 x 768, right of it at 800,0 — a Windows program
# under Wine sees the primary at 0,0 and the second at -800,0. Sets DISPLAY
# and XVFB_PID (the same clean-up ends it); false when no such server starts.
MONITORS_PRIMARY="800,0,1024,768"
MONITORS_SECOND="0,0,800,600"
start_monitors_display() {
  local i
  start_dummy_display || return 1
  xrandr --newmode 800x600_60 38.25 800 832 912 1024 600 603 607 624 -hsync +vsync &&
    xrandr --addmode DUMMY1 800x600_60 &&
    xrandr --output DUMMY1 --mode 800x600_60 --pos 0x0 \
      --output DUMMY0 --mode 1024x768 --pos 800x0 --primary >/dev/null 2>&1 || return 1
  for i in $(seq 1 50); do
    [ "$(xrandr --listmonitors 2>/dev/null | head -n 1)" = "Monitors: 2" ] && return 0
    sleep 0.1
  done
  return 1
}

# monitors_want MODE: what each monitor of start_monitors_display shows for
# a saver whose [Extras] Monitors is MODE (none: no [Extras] at all), from
# the references the caller has made: p_first (the first picture on the
# primary), s_first and s_second (the first and second pictures on the
# second monitor), s_black, s_root (the root's own colour there), span_p
# and span_s (the span picture's parts). Sets want_p, want_s and pointer,
# the place a key is pressed over: the second monitor whenever it is the
# saver's, so input there must end the show too.
monitors_want() {
  case "$1" in
    none) want_p=$p_first want_s=$s_root pointer="$((PX + 100)) 300" ;;
    1) want_p=$p_first want_s=$s_black pointer="$((SX + 100)) 300" ;;
    2) want_p=$p_first want_s=$s_first pointer="$((SX + 100)) 300" ;;
    3) want_p=$p_first want_s=$s_second pointer="$((SX + 100)) 300" ;;
    4) want_p=$span_p want_s=$span_s pointer="$((SX + 100)) 300" ;;
  esac
}

# crop_hash FILE X Y W H: checksum of that part of a picture's pixels.
crop_hash() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# solid_hash W H COLOUR: checksum of a W x H picture of one colour.
solid_hash() {
  convert -size "${1}x${2}" "xc:$3" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# wait_for_monitors PID PRIMARY SECOND SECONDS SHOT: true once the root
# window's parts under the primary and the second monitor of
# start_monitors_display have the checksums PRIMARY and SECOND; false when
# PID ends first (MONITORS_SEEN "ended") or the time runs out
# (MONITORS_SEEN says which part was wrong; the last screenshot is SHOT).
wait_for_monitors() {
  local pid="$1" want_p="$2" want_s="$3" deadline=$(($(date +%s) + $4)) shot="$5" hp hs
  local p s
  read -r -a p <<<"${MONITORS_PRIMARY//,/ }"
  read -r -a s <<<"${MONITORS_SECOND//,/ }"
  while :; do
    kill -0 "$pid" 2>/dev/null || { MONITORS_SEEN="ended"; return 1; }
    import -display "$DISPLAY" -window root "$shot" >/dev/null 2>&1
    hp=$(crop_hash "$shot" "${p[@]}")
    hs=$(crop_hash "$shot" "${s[@]}")
    [ "$hp" = "$want_p" ] && [ "$hs" = "$want_s" ] && return 0
    if [ "$(date +%s)" -ge "$deadline" ]; then
      MONITORS_SEEN="primary $([ "$hp" = "$want_p" ] && echo right || echo wrong), second $(
        [ "$hs" = "$want_s" ] && echo right || echo wrong)"
      return 1
    fi
    sleep 0.2
  done
}

# wait_for_parts PID SECONDS SHOT X,Y,W,H=HASH...: true once each listed part
# of the root window has its checksum; false when PID ends first, when a
# listed part stays wholly black for longer than BLACK_LIMIT seconds (3 by
# default: a new window is black until its first picture, which comes
# within an interval of 1 s and its transition), or when the time runs
# out. PARTS_SEEN says which; the last screenshot is SHOT.
wait_for_parts() {
  local pid="$1" deadline=$(($(date +%s) + $2)) shot="$3" part geometry g h all black black_since=""
  shift 3
  while :; do
    kill -0 "$pid" 2>/dev/null || { PARTS_SEEN="ended"; return 1; }
    import -display "$DISPLAY" -window root "$shot" >/dev/null 2>&1
    all=1 PARTS_SEEN="" black=0
    for part in "$@"; do
      geometry=${part%=*}
      read -r -a g <<<"${geometry//,/ }"
      h=$(crop_hash "$shot" "${g[@]}")
      [ "$h" = "$(solid_hash "${g[2]}" "${g[3]}" black)" ] && black=1 PARTS_SEEN="$PARTS_SEEN $geometry black"
      [ "$h" = "${part#*=}" ] || { all=0 PARTS_SEEN="$PARTS_SEEN $geometry wrong"; }
    done
    [ "$all" = 1 ] && return 0
    if [ "$black" = 1 ]; then
      black_since=${black_since:-$(date +%s)}
      [ $(($(date +%s) - black_since)) -gt "${BLACK_LIMIT:-3}" ] && return 1
    else
      black_since=""
    fi
    [ "$(date +%s)" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}
