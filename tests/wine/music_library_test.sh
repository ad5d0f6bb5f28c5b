#!/usr/bin/env bash
# Our mpegdll.dll (ACM decoding) under Wine, 32- and 64-bit, through
# TMPEGPlayer's PCM file device, against mpg123 on the same fixtures as the
# native comparison: the same number of samples, no sample off by more
# than 2; the largest difference is printed. The library is found beside
# the program, by the system's search for a plain name. Then the
# library's contract through the player (mpeg_peer contract: modes,
# errors, Restart, stream mode with pause, resume and stop).
set -u
. "$(dirname "$0")/lib.sh"
. "$ORBEL_SOURCE_DIR/tests/music_peer/fixtures.sh"
wine_setup

fixtures="$WINE_TMP/fixtures"
mkdir -p "$fixtures"
names=$(make_mp3_fixtures "$fixtures")
for name in $names; do
  [ "$name" = junk ] || mpg123 -q -w "$fixtures/$name.ref.wav" "$fixtures/$name.mp3" 2>/dev/null
done

status=0
check_build() {
  local dir="$1" label="$2" run="$WINE_TMP/$2" name out result
  mkdir -p "$run"
  cp "$dir/tests/win32/mpeg_peer.exe" "$dir/mpegaudio/mpegdll.dll" "$run/" ||
    fail "$label: mpeg_peer.exe or mpegdll.dll missing"
  for name in $names; do
    out="$run/$name.wav"
    if ! (cd "$run" && wine_run 120 ./mpeg_peer.exe decode - "$fixtures/$name.mp3" "$name.wav") \
        >"$run/$name.log" 2>&1 || ! grep -q '^end' "$run/$name.log"; then
      echo "FAIL $label $name: $(tr -d '\r' <"$run/$name.log" | head -3)"
      status=1
      continue
    fi
    if [ "$name" = junk ]; then
      echo "ok   $label junk: played to its end"
      continue
    fi
    if result=$(python3 "$ORBEL_SOURCE_DIR/tests/music_peer/wav_compare.py" "$out" \
                "$fixtures/$name.ref.wav" 2); then
      echo "ok   $label $name: $result"
    else
      echo "FAIL $label $name: $result"
      status=1
    fi
  done
  if (cd "$run" && wine_run 120 ./mpeg_peer.exe contract - "$fixtures/stereo44_cbr128.mp3" .) \
      >"$run/contract.log" 2>&1; then
    echo "ok   $label contract ($(grep -c '^ok' "$run/contract.log") checks)"
  else
    echo "FAIL $label contract:"
    tr -d '\r' <"$run/contract.log" | grep -v '^ok'
    status=1
  fi
}
for_each_windows_build check_build
exit $status
