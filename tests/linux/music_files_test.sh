#!/usr/bin/env bash
# imagesaver's music list with files of two kinds, heard through a private
# sound server: a WAV (the system's media device) and then an MP3 (our MPEG
# audio library) play in turn, each whole, and nothing after them; a key
# during the WAV ends the show and the sound with it.
#
# Usage: music_files_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") src=$(realpath "$3")

display_setup 640x480
xdotool mousemove 0 0 >/dev/null 2>&1 || true
sound_server
# The program finds libmpegdll.so by its run path; a sanitizer build's
# dlopen does not use it, so it is given that path as the library path.
if ldd "$imagesaver" | grep -q libasan; then
  LD_LIBRARY_PATH=$(readelf -d "$imagesaver" | sed -n 's/.*runpath: \[\(.*\)\]/\1/p')
  export LD_LIBRARY_PATH
fi

saver="$TMP/saver"
mkdir -p "$saver"
cp "$src/samples/Demo/star.gif" "$saver/"
sox -n -r 22050 -c 1 -b 16 "$saver/first.wav" synth 1.5 sine 440 vol 0.5
sox -n -r 44100 -c 2 -b 16 "$TMP/second.wav" synth 1.5 sine 880 vol 0.5
lame --quiet -b 128 "$TMP/second.wav" "$saver/second.mp3"
printf '%s\n' '[Set]' 'ImageInterval=1000' 'PlayMusic=1' 'LoopMusic=0' 'RandomMusic=0' \
  '[Pictures]' 'star.gif=1' '[Music]' 'first.wav=1' 'second.mp3=1' >"$saver/Music.002"

# hear SECONDS EXPECT: the show for SECONDS, then a key; the recording of
# the sink must hold EXPECT (see sound_timeline.py) and then silence.
hear() {
  local out="$TMP/heard-$1.wav" pid result
  recording_start "$out"
  (cd "$saver" && exec "$imagesaver" -window) 2>"$TMP/stderr" &
  pid=$!
  CLEANUP_PIDS+=("$pid")
  wait_for_window '^Screen Show$' >/dev/null || fail "no show window: $(head -c 300 "$TMP/stderr")"
  sleep "$1"
  xdotool key a
  ended_within "$pid" 5 || fail "a key after $1 s did not end the show"
  [ "$ENDED_CODE" -eq 0 ] || fail "the show ended with code $ENDED_CODE"
  sleep 1.5
  recording_stop
  result=$(python3 "$src/tests/music_peer/sound_timeline.py" "$out" 440,880 "$2" 1.0) ||
    fail "a key after $1 s: $result"
  echo "ok   a key after $1 s: $result"
}
hear 5.5 440:1.3-1.7,880:1.3-1.7
hear 0.8 440:0.2-1.2
echo "all ok"
