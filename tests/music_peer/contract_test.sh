#!/usr/bin/env bash
# The library's contract through TMPEGPlayer (mpeg_peer contract): modes,
# errors, the end and Restart in file mode, and pause, resume, stop and
# restart in stream mode over a slow stream, on a fixture made by lame.
# Usage: contract_test.sh MPEG_PEER LIBDIR
set -euo pipefail
peer="$1"
libdir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 1.3 sine 440 vol 0.5 2>/dev/null
lame --quiet -b 128 "$work/tone.wav" "$work/tone.mp3"
"$peer" contract "$libdir" "$work/tone.mp3" "$work"
