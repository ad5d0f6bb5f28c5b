#!/usr/bin/env bash
# The real MPEG audio library (libmpegdll.so) through TMPEGPlayer's PCM file
# device, against mpg123 on the same files: every fixture must give the
# same number of samples (mpg123's gapless trimming included) and no sample
# may differ by more than 2; the largest difference is printed. A file with junk in it must play to its end without a crash.
# Usage: decode_test.sh MPEG_PEER LIBDIR
set -euo pipefail
peer="$1"
libdir="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/fixtures.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
for name in $(make_mp3_fixtures "$work"); do
  out="$work/$name.ours.wav"
  if ! "$peer" decode "$libdir" "$work/$name.mp3" "$out" >"$work/$name.log" 2>&1; then
    echo "FAIL $name: mpeg_peer failed: $(cat "$work/$name.log")"
    fail=1
    continue
  fi
  grep -qx end "$work/$name.log" || { echo "FAIL $name: no end"; fail=1; continue; }
  if [ "$name" = junk ]; then
    [ "$(stat -c %s "$out")" -gt 20000 ] || { echo "FAIL junk: too little sound"; fail=1; }
    echo "ok   junk: played to its end"
    continue
  fi
  mpg123 -q -w "$work/$name.ref.wav" "$work/$name.mp3" 2>/dev/null
  if result=$(python3 "$here/wav_compare.py" "$out" "$work/$name.ref.wav" 2); then
    echo "ok   $name: $result ($(grep length "$work/$name.log"))"
  else
    echo "FAIL $name: $result"
    fail=1
  fi
done
exit $fail
