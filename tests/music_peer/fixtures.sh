# make_mp3_fixtures DIR: writes the MP3 fixtures of the decoder comparison
# into DIR (lame and sox), one NAME.mp3 per line of the table below, and
# lists the names. Shared by the native and the Wine comparison.
make_mp3_fixtures() {
  local dir="$1" name rate ch lameargs
  while read -r name rate ch lameargs; do
    [ -n "$name" ] || continue
    sox -n -r "$rate" -c "$ch" -b 16 "$dir/$name.wav" synth 1.3 sine 300-2000 sine 440 vol 0.6 2>/dev/null
    # shellcheck disable=SC2086
    lame --quiet $lameargs "$dir/$name.wav" "$dir/$name.mp3"
    echo "$name"
  done <<'TABLE'
stereo44_cbr128   44100 2 -b 128
stereo48_vbr      48000 2 -V 2
stereo32_cbr320   32000 2 -b 320
mono22_vbr        22050 1 -V 5
stereo16_cbr64    16000 2 -b 64
mono8_cbr16       8000  1 -b 16
mono11_vbr        11025 1 -V 7
stereo12_cbr32    12000 2 -b 32
mono44_noinfo     44100 1 -b 96 -t
stereo24_id3v2    24000 2 -b 48 --tt Title --ta Artist --add-id3v2 --pad-id3v2-size 3000
TABLE
  # A file cut inside a frame, and one with junk before and inside it.
  head -c 11000 "$dir/stereo44_cbr128.mp3" > "$dir/truncated.mp3"
  echo truncated
  { head -c 777 /dev/urandom; head -c 9000 "$dir/mono22_vbr.mp3"; printf 'junk\377\373junk';
    tail -c +9001 "$dir/mono22_vbr.mp3"; } > "$dir/junk.mp3"
  echo junk
}
