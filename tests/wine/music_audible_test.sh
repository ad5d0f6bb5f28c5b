#!/usr/bin/env bash
# The background music heard: the play list as the saver runs it
# (ProcessMusic: StartMusic, then ClearPlayList and StopMusic), under Wine,
# 32- and 64-bit, into a private PulseAudio server whose null sink is
# recorded. An MP3 (440 Hz, through our mpegdll.dll and waveOut) and a WAV
# (880 Hz, through the media control interface) must sound in list order;
# stopping during either must end the sound, with nothing started after.
# The gap between tracks is the MPEG player's one-second end check. First
# through a test program, then through the saver's full-screen show, which
# starts the music when it shows and stops it when a key closes it.
set -u
. "$(dirname "$0")/lib.sh"
here="$ORBEL_SOURCE_DIR/tests/music_peer"

pulse_start
wine_setup
trap '[ -n "${REC_PID:-}" ] && kill -INT "$REC_PID" 2>/dev/null; pulse_stop; wine_cleanup' EXIT

sox -n -r 44100 -c 2 -b 16 "$WINE_TMP/a.wav" synth 2.0 sine 440 vol 0.5
lame --quiet -b 128 "$WINE_TMP/a.wav" "$WINE_TMP/a.mp3"
sox -n -r 22050 -c 1 -b 16 "$WINE_TMP/b.wav" synth 2.0 sine 880 vol 0.5

status=0
# capture LABEL EXPECT SILENT_AFTER COMMAND...: runs COMMAND while the sink
# is recorded, and checks the capture.
capture() {
  local label="$1" expect="$2" silent="$3"
  shift 3
  local out="$WINE_TMP/$label.wav"
  parecord --device=cap.monitor --latency-msec=20 --file-format=wav "$out" &
  REC_PID=$!
  # The recorder takes a second or two to connect: wait until it writes
  # (the sink's silence), so the start of the music is not lost.
  local i
  for i in $(seq 1 100); do
    [ -f "$out" ] && [ "$(stat -c %s "$out")" -gt 20000 ] && break
    sleep 0.1
  done
  "$@" >"$WINE_TMP/$label.log" 2>&1
  sleep 1.5
  # SIGINT: the recorder writes what it holds (SIGTERM loses the last second).
  kill -INT "$REC_PID"
  wait "$REC_PID" 2>/dev/null
  REC_PID=""
  if result=$(python3 "$here/sound_timeline.py" "$out" 440,880 "$expect" "$silent"); then
    echo "ok   $label: $result"
  else
    echo "FAIL $label: $result"
    tr -d '\r' <"$WINE_TMP/$label.log" | head -5
    status=1
  fi
}

# peer_music FOLDER SECONDS FILE...: the play list of FILEs for SECONDS, as
# the saver runs it, in a test program.
peer_music() {
  local run="$1" seconds="$2"
  shift 2
  (cd "$run" && wine_run 60 ./mpeg_peer.exe music "$seconds" "$@")
}

play_build() {
  local dir="$1" label="$2" run="$WINE_TMP/$2"
  mkdir -p "$run"
  cp "$dir/tests/win32/mpeg_peer.exe" "$dir/mpegaudio/mpegdll.dll" "$WINE_TMP/a.mp3" \
    "$WINE_TMP/b.wav" "$run/" || fail "$label: mpeg_peer.exe or mpegdll.dll missing"
  # Both tracks in order, then the list is over: silence.
  capture "$label-in-order" 440:1.7-2.3,880:1.7-2.3 1.5 peer_music "$run" 6.5 a.mp3 b.wav
  # Stopped 0.8 s after StartMusic, during the WAV (media player) and
  # during the MP3: the track is cut short (the media control interface
  # takes up to 0.7 s to stop a wave file), and nothing sounds after it.
  capture "$label-stop-media" 880:0.2-1.8 1.5 peer_music "$run" 0.8 b.wav a.mp3
  capture "$label-stop-mp3" 440:0.2-1.8 1.5 peer_music "$run" 0.8 a.mp3 b.wav
}
for_each_windows_build play_build

# saver_music FOLDER SECONDS: the saver's full-screen show with its music
# list, ended by a key SECONDS after its window appears.
saver_music() {
  local folder="$1" seconds="$2"
  saver_start "$folder" Music /s
  wait_for_window '^Screen Show$' 60 >/dev/null || { saver_stop "$SAVER_PID"; return 1; }
  sleep "$seconds"
  xdotool key a
  ended_within "$SAVER_PID" 5 || { saver_stop "$SAVER_PID"; return 1; }
}

# The saver itself: the full-screen window starts the music when it shows
# and stops it when a key closes it.
saver_build() {
  local dir="$1" label="$2" folder="$WINE_TMP/$2-saver"
  saver_copy "$dir" "$folder" Music
  cp "$dir/mpegaudio/mpegdll.dll" "$WINE_TMP/a.mp3" "$WINE_TMP/b.wav" "$folder/" ||
    fail "$label: mpegdll.dll missing"
  printf '[Set]\r\nPlayMusic=1\r\nLoopMusic=0\r\nImageInterval=60\r\n[Music]\r\na.mp3=1\r\nb.wav=1\r\n' \
    >"$folder/Music.002"
  capture "$label-saver-in-order" 440:1.7-2.3,880:1.7-2.3 1.5 saver_music "$folder" 6.5
  capture "$label-saver-stop-mp3" 440:0.2-1.8 1.5 saver_music "$folder" 0.8
}
for_each_windows_build saver_build
exit $status
