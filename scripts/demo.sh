#!/usr/bin/env bash
# The main job: runs the demo saver's slide show for real.
#
#   bash scripts/demo.sh          the Linux program imagesaver on samples/Demo
#   bash scripts/demo.sh --wine   the 32-bit Windows build under Wine instead
#
# With a working display (DISPLAY set and answering) the show runs full
# screen on it until a key or a click ends it. Without one it runs on a
# private virtual display (Xvfb), about 24 seconds of it (with its music,
# through a private PulseAudio server) are recorded into
# build/demo/demo.mp4, a key press ends it, and the path of the video is
# printed; the recording is of the show the options chose, native or Wine.
#
# The native show is built from the linux preset, only imagesaver and the
# MPEG audio library beside it (libmpegdll.so, which plays the music), and
# runs on samples/Demo/Demo.002 where it stands.
#
# Under Wine the demo saver is ImageSaver.scr copied as Demo.scr beside
# Demo.002 and its pictures and music, in build/demo/saver, run in a Wine
# prefix of its own, build/demo/prefix, so nothing of the user's Wine
# set-up is touched; its first start takes 15-30 seconds. There the
# registry names the demo folder as the saver's support folder, as an
# installer would, which is where the background picture is found.
#
#   ORBEL_DEMO_SECONDS   length of the recording (default 24: every picture once)
#   ORBEL_DEMO_HEADLESS  1: record on a private display even when DISPLAY works
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

wine_show=0
for a in "$@"; do
  case "$a" in
    --wine) wine_show=1 ;;
    *)
      echo "demo: unknown argument '$a' (usage: bash scripts/demo.sh [--wine])" >&2
      exit 2
      ;;
  esac
done

bash scripts/setup.sh

demo="$root/build/demo"
mkdir -p "$demo"

if [ "$wine_show" = 1 ]; then
  cmake --preset win32 >/dev/null
  cmake --build build/win32 -j "${ORBEL_JOBS:-2}" --target ImageSaver mpegdll
  saver="$demo/saver"
  rm -rf "$saver"
  mkdir -p "$saver"
  cp samples/Demo/Demo.002 samples/Demo/*.jpg samples/Demo/*.gif samples/Demo/*.bmp \
    samples/Demo/*.ico samples/Demo/*.wmf samples/Demo/*.mp3 "$saver/"
  cp build/win32/src/app/ImageSaver.scr "$saver/Demo.scr"
  # The MPEG audio library that plays the demo's music stands beside the saver.
  cp build/win32/mpegaudio/mpegdll.dll "$saver/"
  export WINEPREFIX="$demo/prefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
else
  cmake --preset linux >/dev/null
  # imagesaver depends on libmpegdll.so, so this builds both.
  cmake --build build/linux -j "${ORBEL_JOBS:-2}" --target imagesaver
  imagesaver="$root/build/linux/src/app/sdl/imagesaver"
  saver="$root/samples/Demo"
fi

xvfb_pid=""
recorder_pid=""
show_pid=""
cleanup() {
  [ -n "$recorder_pid" ] && kill -INT "$recorder_pid" >/dev/null 2>&1 || true
  [ -n "$show_pid" ] && kill "$show_pid" >/dev/null 2>&1 || true
  if [ "$wine_show" = 1 ]; then wineserver -k >/dev/null 2>&1 || true; fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT

headless=1
if [ "${ORBEL_DEMO_HEADLESS:-0}" != 1 ] && [ -n "${DISPLAY:-}" ] &&
  xdpyinfo >/dev/null 2>&1; then
  headless=0
fi

if [ "$headless" = 1 ]; then
  geometry=1024x768
  for d in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] && continue
    # -noreset: the display stays up between its clients (the show starts
    # after the tools that prepared it have left).
    Xvfb ":$d" -screen 0 "${geometry}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$d" ] && break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$d" ]; then
      export DISPLAY=":$d"
      break
    fi
    xvfb_pid=""
  done
  [ -n "$xvfb_pid" ] || {
    echo "demo: could not start a virtual display (Xvfb)" >&2
    exit 1
  }
fi

if [ "$wine_show" = 1 ]; then
  echo "demo: preparing Wine in $WINEPREFIX (the first time takes a while)"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1 || true
  wine reg add 'HKLM\Software\Marvane\Demo' /ve /d "$(winepath -w "$saver")" /f /reg:32 \
    >/dev/null 2>&1
fi

# The show full screen, started in the saver's folder.
if [ "$wine_show" = 1 ]; then
  show=(wine Demo.scr /s)
else
  show=("$imagesaver" --saver Demo.002 -root)
fi

if [ "$headless" = 0 ]; then
  echo "demo: the slide show runs full screen on $DISPLAY; press any key to end it"
  (cd "$saver" && "${show[@]}") || true
  echo "demo: the show has ended"
  exit 0
fi

seconds=${ORBEL_DEMO_SECONDS:-24}
video="$demo/demo.mp4"
rm -f "$video"

# The music goes into the recording too: a private sound server whose null
# sink the show plays into and ffmpeg records. Without one the video is silent.
audio=()
pulse_dir="$demo/pulse"
rm -rf "$pulse_dir"
mkdir -p "$pulse_dir/run" && chmod 700 "$pulse_dir/run"
if command -v pulseaudio >/dev/null &&
  XDG_RUNTIME_DIR="$pulse_dir/run" HOME="$pulse_dir" pulseaudio --daemonize=yes \
    --exit-idle-time=-1 -n --load="module-null-sink sink_name=demo" \
    --load="module-native-protocol-unix auth-anonymous=1" >/dev/null 2>&1; then
  export XDG_RUNTIME_DIR="$pulse_dir/run"
  pactl set-default-sink demo >/dev/null 2>&1 || true
  audio=(-f pulse -i demo.monitor -c:a aac -b:a 96k)
  stop_pulse() { HOME="$pulse_dir" pulseaudio --kill >/dev/null 2>&1 || true; }
else
  stop_pulse() { :; }
fi
trap 'cleanup; stop_pulse' EXIT

xdotool mousemove 1023 767 >/dev/null 2>&1 || true
# The sound libraries' complaints (no sound card) go to a log, not the terminal.
(cd "$saver" && exec "${show[@]}" 2>"$demo/show.log") &
show_pid=$!
for _ in $(seq 1 300); do
  xdotool search --onlyvisible --name '^Screen Show$' >/dev/null 2>&1 && break
  kill -0 "$show_pid" 2>/dev/null || break
  sleep 0.2
done
if ! xdotool search --onlyvisible --name '^Screen Show$' >/dev/null 2>&1; then
  echo "demo: the slide show did not start ($(head -c 300 "$demo/show.log"))" >&2
  exit 1
fi
echo "demo: recording $seconds seconds of the slide show on the virtual display $DISPLAY"
ffmpeg -loglevel error -y -f x11grab -framerate 25 -video_size "$geometry" -i "$DISPLAY" \
  "${audio[@]}" -t "$seconds" -c:v libx264 -preset veryfast -pix_fmt yuv420p -movflags +faststart "$video" \
  </dev/null &
recorder_pid=$!
wait "$recorder_pid" || {
  recorder_pid=""
  echo "demo: recording failed" >&2
  exit 1
}
recorder_pid=""

# Any key ends the show.
xdotool key space
for _ in $(seq 1 50); do
  kill -0 "$show_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$show_pid" 2>/dev/null; then
  echo "demo: the show did not end on a key press" >&2
  exit 1
fi
show_pid=""
echo "demo: the show ended on a key press"
echo "$video"
