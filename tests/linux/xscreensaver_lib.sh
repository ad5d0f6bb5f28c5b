# What the tests of imagesaver under XScreenSaver share. Source it after
# lib.sh, with imagesaver (and orbeltool, for star_saver) set, then:
#
#   xscreensaver_home HOME     # HOME/.xscreensaver naming only our hack, chosen
#   user COMMAND...            # as the programs' user, in HOME, with XSS_ENV
#   start_daemon               # the daemon, answering; told to exit on exit,
#                              # after XSS_ALSO_AT_EXIT (a command) if set
#   running PID                # alive and not a zombie
#   on_display PATTERN         # pid of a process matching PATTERN on this display
#   star_saver HOME STAR.gif WxH  # HOME's one saver, a star; STAR_HASH its picture
#   hack_round N HASH          # one -activate/-deactivate round: our hack runs in
#                              # XScreenSaver's window, shows HASH, then ends
#
# XScreenSaver runs nothing for root, so as root its programs run as the
# user nobody.

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(runuser -u nobody --)
  # The programs' user reads the home and the saver under TMP.
  chmod 755 "$TMP"
fi
# More variables for the programs' environment (VAR=VALUE ...).
XSS_ENV=()

# No fading (it would sample the screen mid-way), no splash, no lock; the
# one hack, chosen at once, listed with --root as a user lists it. The
# home becomes the programs' user's.
xscreensaver_home() {
  XSS_HOME="$1"
  mkdir -p "$XSS_HOME"
  cat >"$XSS_HOME/.xscreensaver" <<CONF
timeout:	0:30:00
cycle:		0:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
mode:		one
selected:	0
programs:	"ImageSaver" $imagesaver --root \\n
CONF
  [ "$(id -u)" -eq 0 ] && chown -R nobody "$XSS_HOME"
  return 0
}

user() { (cd "$XSS_HOME" && "${as_user[@]}" env HOME="$XSS_HOME" "${XSS_ENV[@]}" "$@"); }

# why: the daemon's last words, for a failure message.
why() { tail -n 5 "$TMP/xscreensaver.log" | tr '\n' '|'; }

start_daemon() {
  user xscreensaver -no-splash -verbose >"$TMP/xscreensaver.log" 2>&1 &
  CLEANUP_PIDS+=($!)
  XSS_EXIT='user xscreensaver-command -exit >/dev/null 2>&1'
  trap "$XSS_EXIT; ${XSS_ALSO_AT_EXIT:-:}; cleanup" EXIT
  local i
  for i in $(seq 1 50); do
    user xscreensaver-command -time >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  fail "the daemon does not answer: $(why)"
}

# A hack that outlives its parent is left to init, which may reap it late.
running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# XScreenSaver names the screen too: DISPLAY=:N.0.
on_display() {
  local p
  for p in $(pgrep -f -x "$1"); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -Eqx "DISPLAY=$DISPLAY(\.0)?" &&
      echo "$p" && return 0
  done
  return 1
}

# star_saver HOME STAR WxH: the one saver of HOME's saver home, two copies
# of the picture STAR with one caption and a transition every second: the
# show keeps drawing, yet every settled frame is the same picture, whose
# hash, as "$orbeltool" prepare makes it for a screen of WxH, goes to
# STAR_HASH.
star_saver() {
  local saver="$1/.local/share/imagesaver/Star"
  mkdir -p "$saver"
  cp "$2" "$saver/star.gif" && cp "$2" "$saver/star2.gif" || fail "cannot copy $2"
  printf '%s\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=5' 'BackgroundColor=3676224' \
    'Back_Mode_UseColor=1' '[Caption]' 'Position=1' 'FontSize=14' 'FontColor=0' \
    '[Pictures]' 'star.gif=1' 'star2.gif=1' '[captions]' 'star.gif=A star' 'star2.gif=A star' \
    >"$saver/Star.002"
  (cd "$saver" && "$orbeltool" prepare --saver Star.002 --screen "$3" star.gif "$TMP/ref.png" \
    >/dev/null) || fail "orbeltool prepare failed"
  STAR_HASH=$(picture_hash "$TMP/ref.png")
}

# hack_round ROUND HASH: -activate starts "$imagesaver --root" in
# XScreenSaver's own window, named by XSCREENSAVER_WINDOW (not a
# full-screen window of the program's own); the window and the screen show
# the picture of HASH; -deactivate ends the hack within 3 s.
hack_round() {
  local round="$1" want="$2" hack="" window i
  user xscreensaver-command -activate >/dev/null 2>&1 || fail "-activate refused: $(why)"
  for i in $(seq 1 50); do
    hack=$(on_display "$imagesaver --root") && break
    sleep 0.2
  done
  [ -n "$hack" ] || fail "round $round: XScreenSaver did not start imagesaver: $(why)"
  CLEANUP_PIDS+=("$hack")
  echo "ok   round $round: -activate started the hack (pid $hack)"

  window=$(tr '\0' '\n' <"/proc/$hack/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
  [ -n "$window" ] || fail "the hack has no XSCREENSAVER_WINDOW"
  xdotool search --name '^XScreenSaver$' | grep -qx "$((window))" ||
    fail "XSCREENSAVER_WINDOW $window is not XScreenSaver's window"
  xdotool search --name '^Screen Show$' >/dev/null 2>&1 && fail "the hack opened a window of its own"
  wait_for_hash "$window" "$want" 20 || fail "XScreenSaver's window never showed the prepared picture"
  wait_for_hash root "$want" 20 || fail "the screen never showed the prepared picture"
  echo "ok   round $round: drew the show into XScreenSaver's window $window: equals orbeltool prepare"

  user xscreensaver-command -deactivate >/dev/null 2>&1 || fail "-deactivate refused: $(why)"
  for i in $(seq 1 30); do
    running "$hack" || break
    sleep 0.1
  done
  running "$hack" && fail "round $round: the hack still runs 3 s after -deactivate"
  echo "ok   round $round: -deactivate ended the hack within $((i / 10)).$((i % 10)) s"
}
