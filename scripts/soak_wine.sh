#!/usr/bin/env bash
# The full-screen show left running under Wine, with everything on: every
# transition style (the default set), pictures of every kind (JPEG, GIF,
# bitmap, icon, metafile, a JPEG stored sideways) and damaged ones (cut
# short, garbage, 30,000 x 30,000 pixels declared), captions, a tiled
# background picture, the fastest speed at a one-second interval, and music
# looping (an MP3 through our mpegdll.dll, a WAV through the media control
# interface) into a private PulseAudio null sink.
#
#   bash scripts/soak_wine.sh [TRANSITIONS [EVERY [win32|win64|both]]]
#
# (defaults 1000, 100, both; the build folders are build/win32 and
# build/win64, or ORBEL_WIN32_DIR / ORBEL_WIN64_DIR). Every EVERY
# transitions it prints what the saver's process holds, and fails when a
# figure grows beyond its bound after the warm-up (the first two samples):
# the later half of the remaining samples against the earlier half (see
# growth), so that what comes and goes with each track (the MP3 player's
# threads, the media device's files) is not taken for growth.
#
# Counting transitions: the list holds a marker picture (one colour, the
# size of the screen); every time it comes, the show has made one
# transition per list entry (a picture that fails to load still gets its
# turn's transition, over the picture already shown).
#
# What is measured: tests/win32/process_probe.exe (of the saver's bitness)
# gives the GDI objects, the windows (USER objects as far as Wine shows
# them), the kernel handles and the threads of the saver's process (under
# Wine it reads them itself, as its comment says; GetGuiResources and
# GetProcessHandleCount answer 0 there), and /proc gives the Linux
# process's anonymous resident memory and open file descriptors. Every one
# is judged.
set -u
src="$(cd "$(dirname "$0")/.." && pwd)"
. "$src/tests/wine/lib.sh"

TRANSITIONS="${1:-1000}"
EVERY="${2:-100}"
WHICH="${3:-both}"
# Bounds on growth after the warm-up. The memory of a 600-transition run
# is flat to a few dozen KiB, with or without music, except that with
# music a sample swings by ~3 MiB with the MP3 player's state (its thread
# and sound buffers up or not). The memory bound is for a picture or frame
# kept per transition, hundreds of KiB each; the heap blocks a canvas
# could lose per paint are counted by tests/wine/canvas_heap_test.sh.
MAX_GDI=8
MAX_USER=2
MAX_HANDLES=8
MAX_THREADS=2
MAX_FDS=8
MAX_MEMORY_KIB=$((8 * 1024))

case "$WHICH" in
  win32) ORBEL_WIN64_DIR="" ;;
  win64) ORBEL_WIN32_DIR="" ;;
  both) ;;
  *) fail "usage: soak_wine.sh [TRANSITIONS [EVERY [win32|win64|both]]]" ;;
esac
ORBEL_WIN32_DIR="${ORBEL_WIN32_DIR-$src/build/win32}"
ORBEL_WIN64_DIR="${ORBEL_WIN64_DIR-$src/build/win64}"

pulse_start
wine_setup 640x480
trap 'pulse_stop; wine_cleanup' EXIT
xdotool mousemove 0 0 >/dev/null 2>&1 || true

demo="$src/samples/Demo"
damaged="$src/tests/data/damaged"
PICTURES="marker.bmp sunset.jpg star.gif shapes.bmp badge.ico waves.wmf lighthouse.jpg
  cut_short.jpg garbage.gif huge_30000.bmp"
ENTRIES=$(echo $PICTURES | wc -w)
MARKER_RGB="255,0,255"

# figures PID: "fds memory_kib" of the Linux process.
figures() {
  local memory fds
  memory=$(awk '/^RssAnon:/ { print $2 }' "/proc/$1/status" 2>/dev/null)
  fds=$(ls "/proc/$1/fd" 2>/dev/null | wc -l)
  echo "$fds $memory"
}

# probe_figure NAME LINE: the value of NAME= in a process_probe line.
probe_figure() { sed -n "s/.*\\b$1=\\([0-9]*\\).*/\\1/p" <<<"$2"; }

# growth VALUE...: how much the later half of VALUEs lies above the
# earlier half: the smaller of the rise of their largest and the rise of
# their smallest values. A leak lifts both; a figure that only swings with
# the music's state lifts at most one, unless every early sample fell in
# one state and every late one in the other.
growth() {
  local half=$(($# / 2)) i=0 v
  local early_max=-1 early_min=-1 late_max=-1 late_min=-1
  for v in "$@"; do
    if [ "$i" -lt "$half" ]; then
      [ "$v" -gt "$early_max" ] && early_max=$v
      [ "$early_min" -lt 0 ] || [ "$v" -lt "$early_min" ] && early_min=$v
    else
      [ "$v" -gt "$late_max" ] && late_max=$v
      [ "$late_min" -lt 0 ] || [ "$v" -lt "$late_min" ] && late_min=$v
    fi
    i=$((i + 1))
  done
  local by_max=$((late_max - early_max)) by_min=$((late_min - early_min))
  echo $((by_max < by_min ? by_max : by_min))
}

run_arch() {
  local dir="$1" label="$2"
  local probe="$dir/tests/win32/process_probe.exe"
  [ -f "$probe" ] || fail "$label: $probe not built"
  local folder="$WINE_TMP/$label"
  saver_copy "$dir" "$folder" Soak
  cp "$demo"/{sunset.jpg,star.gif,shapes.bmp,badge.ico,waves.wmf,lighthouse.jpg,tile.bmp} \
    "$damaged"/{cut_short.jpg,garbage.gif,huge_30000.bmp} "$dir/mpegaudio/mpegdll.dll" "$folder/"
  convert -size 640x480 "xc:rgb($MARKER_RGB)" "BMP3:$folder/marker.bmp"
  sox -n -r 44100 -c 2 -b 16 "$folder/a.wav" synth 4.0 sine 440 vol 0.2
  lame --quiet -b 128 "$folder/a.wav" "$folder/a.mp3" && rm "$folder/a.wav"
  sox -n -r 22050 -c 1 -b 16 "$folder/b.wav" synth 3.0 sine 660 vol 0.2
  local p
  {
    printf '%s\r\n' '[Set]' 'ImageInterval=1' 'EffectSpeed2=1' 'RandomImage=0' 'ImageSize=0' \
      'BackgroundColor=3676224' 'Back_Mode_UseColor=0' 'Back_Image_UseTiled=1' \
      'Back_Image_Filename=tile.bmp' 'PlayMusic=1' 'LoopMusic=1' 'RandomMusic=0' \
      '[Caption]' 'Position=1' 'FontName=Tahoma' 'FontSize=14' 'FontColor=65535' '[Pictures]'
    for p in $PICTURES; do printf '%s=1\r\n' "$p"; done
    printf '%s\r\n' '[Music]' 'a.mp3=1' 'b.wav=1' '[captions]' 'sunset.jpg=Evening over the hills'
  } >"$folder/Soak.002"
  # The background picture is named without a folder: it is looked for in
  # the saver's support folder, which an installer names in the registry.
  timeout 60 wine reg add 'HKLM\Software\Marvane\Soak' /ve /d "$(winepath -w "$folder")" /f \
    >/dev/null 2>&1 || fail "$label: could not name the support folder"

  SAVER_STDERR="$folder/wine.log" saver_start "$folder" Soak /s
  local pid=$SAVER_PID process
  wait_for_window '^Screen Show$' 60 >/dev/null || fail "$label: no 'Screen Show' window"
  process=$(saver_process Soak)
  [ -n "$process" ] || fail "$label: cannot find the saver's process"
  # The marker's first showing starts the count; each later one ends a
  # pass through the list.
  local start=$SECONDS passes=-1 on_marker=0 rgb next=$EVERY samples=0 row f m
  local g u h t gdi=() user=() handles=() threads=() fds=() memory=()
  local deadline=$((SECONDS + TRANSITIONS * 3 + 60)) music_heard=0
  printf '%s: %12s %6s %5s %8s %8s %5s %11s\n' "$label" transitions gdi user handles threads \
    fds memory_kib
  while [ "$((passes * ENTRIES))" -lt "$TRANSITIONS" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$label: the show made only $((passes * ENTRIES)) transitions in time"
    kill -0 "$pid" 2>/dev/null || fail "$label: the saver ended after $((passes * ENTRIES)) transitions"
    [ -n "$(pactl list short sink-inputs 2>/dev/null)" ] && music_heard=$((music_heard + 1))
    rgb=$(import -display "$DISPLAY" -window root -crop 1x1+320+240 -depth 8 rgb:- 2>/dev/null |
      od -An -tu1 | awk '{ print $1 "," $2 "," $3 }')
    if [ "$rgb" = "$MARKER_RGB" ]; then
      [ "$on_marker" = 0 ] && passes=$((passes + 1))
      on_marker=1
    else
      on_marker=0
    fi
    if [ "$((passes * ENTRIES))" -ge "$next" ]; then
      next=$((next + EVERY))
      samples=$((samples + 1))
      read -r f m <<<"$(figures "$process")"
      [ -n "$m" ] || fail "$label: cannot read the saver's process $process"
      row=$(wine_run 30 "$probe" "Screen Show" 2>&1 | tr -d '\r')
      g=$(probe_figure gdi "$row") u=$(probe_figure user "$row")
      h=$(probe_figure handles "$row") t=$(probe_figure threads "$row")
      [ -n "$g" ] && [ -n "$u" ] && [ -n "$h" ] && [ -n "$t" ] ||
        fail "$label: process_probe failed: $row"
      printf '%s: %12d %6d %5d %8d %8d %5d %11d\n' "$label" "$((passes * ENTRIES))" "$g" "$u" "$h" \
        "$t" "$f" "$m"
      if [ "$samples" -ge 3 ]; then
        gdi+=("$g") user+=("$u") handles+=("$h") threads+=("$t") fds+=("$f") memory+=("$m")
      fi
    fi
    sleep 0.2
  done
  local took=$((SECONDS - start))
  no_other_window "$label" '^Screen Show$'
  xdotool key x
  ended_within "$pid" 10 || { saver_stop "$pid"; fail "$label: a key did not end the show"; }
  [ "$ENDED_CODE" -eq 0 ] || fail "$label: the saver ended with code $ENDED_CODE"
  [ "${#memory[@]}" -ge 4 ] || fail "$label: too few samples after the warm-up to judge growth"
  [ "$music_heard" -gt 0 ] || fail "$label: no music played during the show"
  local grew_gdi grew_user grew_handles grew_threads grew_fds grew_memory
  local after=$((${#memory[@]} * EVERY / 2))
  grew_gdi=$(growth "${gdi[@]}") grew_user=$(growth "${user[@]}")
  grew_handles=$(growth "${handles[@]}") grew_threads=$(growth "${threads[@]}")
  grew_fds=$(growth "${fds[@]}") grew_memory=$(growth "${memory[@]}")
  echo "$label: $((passes * ENTRIES)) transitions in $took s; after the warm-up, half against half" \
    "($after transitions apart):" \
    "gdi +$grew_gdi, user +$grew_user, handles +$grew_handles, threads +$grew_threads," \
    "fds +$grew_fds, memory +$grew_memory KiB" \
    "($((after > 0 ? grew_memory * 100 / after : 0)) KiB per 100 transitions)"
  [ "$grew_gdi" -le "$MAX_GDI" ] || fail "$label: GDI objects grew by $grew_gdi"
  [ "$grew_user" -le "$MAX_USER" ] || fail "$label: windows grew by $grew_user"
  [ "$grew_handles" -le "$MAX_HANDLES" ] || fail "$label: handles grew by $grew_handles"
  [ "$grew_threads" -le "$MAX_THREADS" ] || fail "$label: threads grew by $grew_threads"
  [ "$grew_fds" -le "$MAX_FDS" ] || fail "$label: open files grew by $grew_fds"
  [ "$grew_memory" -le "$MAX_MEMORY_KIB" ] || fail "$label: memory grew by $grew_memory KiB"
  echo "$label: ok"
}

for_each_windows_build run_arch
