#!/usr/bin/env bash
# imagesaver in the preview pane of XScreenSaver's settings: the real
# xscreensaver-settings on a private virtual display, with a private home
# whose ~/.xscreensaver names only our hack (with --root, as a user lists
# it) and whose saver home holds one saver that asks for a caption, a
# tiled background picture and music. The settings program starts the
# chosen hack at once for its pane, as "COMMAND --window-id ID" with
# XSCREENSAVER_WINDOW=ID, ID a window inside its own window; there the show
# must run as the preview does: its pane shows exactly what orbeltool
# prepare --preview gives for the pane's size (no caption, the plain
# background colour), and nothing sounds from a private sound server that
# the same hack is heard through when XScreenSaver's daemon runs it full
# screen. The settings program killed, the preview ends with its window.
#
# XScreenSaver runs nothing for root, so as root both programs run as the
# user nobody (xscreensaver_lib.sh), and so does the sound server.
#
# Usage: xscreensaver_preview_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2") src=$(realpath "$3")
SIZE=1024x768
for program in xscreensaver xscreensaver-settings pulseaudio parecord sox lame; do
  command -v "$program" >/dev/null || fail "$program is not installed (scripts/setup.sh)"
done

. "$(dirname "$0")/xscreensaver_lib.sh"

home="$TMP/home"
saver="$home/.local/share/imagesaver/Star"
mkdir -p "$saver" "$home/run"
cp "$src/samples/Demo/star.gif" "$src/samples/Demo/tile.bmp" "$saver/"
sox -n -r 44100 -c 2 -b 16 "$TMP/a.wav" synth 3.0 sine 440 vol 0.5
lame --quiet -b 128 "$TMP/a.wav" "$saver/a.mp3"
printf '%s\n' '[Set]' 'ImageInterval=1000' 'EffectSpeed2=5' 'BackgroundColor=3676224' \
  'Back_Mode_UseColor=0' 'Back_Image_Filename=tile.bmp' 'Back_Image_UseTiled=1' \
  'PlayMusic=1' 'LoopMusic=1' '[Caption]' 'Position=1' 'FontSize=14' 'FontColor=0' \
  '[Pictures]' 'star.gif=1' '[captions]' 'star.gif=A star' '[Music]' 'a.mp3=1' \
  >"$saver/Star.002"
xscreensaver_home "$home"
chmod 700 "$home/run"

display_setup "$SIZE"
# The programs' own sound server.
XSS_ENV=(XDG_RUNTIME_DIR="$home/run")
user pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load="module-null-sink sink_name=cap" \
  --load="module-native-protocol-unix auth-anonymous=1" >/dev/null 2>&1 ||
  fail "could not start a PulseAudio server"
XSS_ALSO_AT_EXIT='user pulseaudio --kill >/dev/null 2>&1'
trap "$XSS_ALSO_AT_EXIT; cleanup" EXIT
user pactl set-default-sink cap || fail "no null sink"

# The daemon first: without it the settings program opens a dialog over
# its pane asking to start one.
start_daemon

# wait_for_pid PATTERN: on_display, polled for up to 20 s.
wait_for_pid() {
  local i p
  for i in $(seq 1 100); do
    p=$(on_display "$1") && echo "$p" && return 0
    sleep 0.2
  done
  return 1
}
# record SECONDS OUT.wav: what the sound server plays for that long (OUT
# in the user's home, where it may write). Ended by SIGINT, on which the
# recorder writes out what it holds (SIGTERM would lose it).
record() {
  user timeout -s INT "$1" parecord --device=cap.monitor --latency-msec=20 --file-format=wav "$2"
  [ -s "$2" ] || fail "nothing recorded to $2"
}
# peak OUT.wav: the loudest sample, 0 to 1.
peak() { sox "$1" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }'; }

user xscreensaver-settings >"$TMP/settings.log" 2>&1 &
CLEANUP_PIDS+=($!)
settings=$(wait_for_pid 'xscreensaver-settings') ||
  fail "xscreensaver-settings did not start: $(head -c 300 "$TMP/settings.log")"
CLEANUP_PIDS+=("$settings")
hack=$(wait_for_pid "$imagesaver --root --window-id 0x[0-9A-Fa-f]+") ||
  fail "the settings program did not start the hack for its pane: $(pgrep -a -f "$imagesaver")"
CLEANUP_PIDS+=("$hack")
pane=$(tr '\0' ' ' <"/proc/$hack/cmdline" | awk '{ print $NF }')
env_window=$(tr '\0' '\n' <"/proc/$hack/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ "$((env_window))" -eq "$((pane))" ] ||
  fail "XSCREENSAVER_WINDOW ($env_window) is not the --window-id ($pane)"
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
parent=$(xwininfo -children -id "$pane" | awk '/Parent window id:/ { print $4 }')
[ "$((parent))" -ne "$((root))" ] || fail "the pane $pane is not inside another window"
echo "ok   the settings program started '$imagesaver --root --window-id $pane' for its pane"

# The pane shows the preview: the picture prepared for the pane's size as a
# preview (padded three pixels beyond it), centred.
width=$(xwininfo -id "$pane" | awk '/Width:/ { print $2 }')
height=$(xwininfo -id "$pane" | awk '/Height:/ { print $2 }')
(cd "$saver" && "$orbeltool" prepare --saver Star.002 --screen "${width}x$height" --preview \
  star.gif "$TMP/preview.png" >/dev/null) || fail "orbeltool prepare --preview failed"
read -r pw ph < <(identify -format '%w %h\n' "$TMP/preview.png")
convert "$TMP/preview.png" -crop "${width}x$height+$(((pw - width) / 2))+$(((ph - height) / 2))" \
  +repage "$TMP/pane-ref.png"
want=$(picture_hash "$TMP/pane-ref.png")
wait_for_hash "$pane" "$want" 20 ||
  fail "the pane (${width}x$height) never showed the preview of orbeltool prepare --preview"
(cd "$saver" && "$orbeltool" prepare --saver Star.002 --screen "${width}x$height" star.gif \
  "$TMP/full.png" >/dev/null) || fail "orbeltool prepare failed"
[ "$(picture_hash "$TMP/full.png")" != "$(picture_hash "$TMP/preview.png")" ] ||
  fail "the full show's picture does not differ from the preview's: the test shows nothing"
echo "ok   the pane (${width}x$height) shows the preview: no caption, no background picture"

record 3 "$home/preview.wav"
quiet=$(peak "$home/preview.wav")
awk -v p="$quiet" 'BEGIN { exit !(p != "" && p < 0.01) }' || fail "the preview played sound (peak $quiet)"
grep -q libmpegdll "/proc/$hack/maps" && fail "the preview loaded the MPEG audio library"
running "$hack" || fail "the preview ended by itself"
echo "ok   the preview is silent (peak $quiet over 3 s)"

# Killed, the settings program leaves the hack behind (it only ends its
# preview when it quits normally); its window goes with its connection,
# and the preview goes with it.
kill -TERM "$settings"
for i in $(seq 1 50); do
  running "$hack" || break
  sleep 0.1
done
running "$hack" && fail "the preview still runs 5 s after its pane went"
echo "ok   the preview ended within $((i / 10)).$((i % 10)) s of its pane"

# The same hack run by the daemon, full screen: it is heard through the
# same sound server, so the silence above was the preview's. A sanitizer
# build run as this user does not reach the sound server at all (its
# client never registers with the server, while the plain build's does), so
# there the control is left out and said so.
user xscreensaver-command -activate >/dev/null 2>&1 || fail "-activate refused"
full=$(wait_for_pid "$imagesaver --root") || fail "XScreenSaver did not start imagesaver"
CLEANUP_PIDS+=("$full")
if ldd "$imagesaver" | grep -q 'libasan\|libtsan'; then
  user xscreensaver-command -deactivate >/dev/null 2>&1
  echo "skip the full-screen control: a sanitizer build does not reach the sound server as $(user id -un)"
else
  # The music starts with the first picture: listen in slices of 3 s, 15 s
  # at most.
  for i in 1 2 3 4 5; do
    record 3 "$home/full.wav"
    loud=$(peak "$home/full.wav")
    awk -v p="$loud" 'BEGIN { exit !(p > 0.1) }' && break
  done
  awk -v p="$loud" 'BEGIN { exit !(p > 0.1) }' ||
    fail "the full-screen hack was not heard either (peak $loud over 15 s): no sound reaches the server"
  user xscreensaver-command -deactivate >/dev/null 2>&1
  echo "ok   the daemon's full-screen hack was heard (peak $loud)"
fi
echo "all ok"
