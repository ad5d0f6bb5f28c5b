#!/bin/bash
# orbeltool check on a table of broken savers: each row one mistake an
# author makes, the line check must print for it (with its line number in
# the settings file) and the exit code (0 clean, 1 warnings, 2 errors).
# Every saver is checked from the folder above it, by a relative path, as
# an author runs the tool; the saver itself runs in its own folder.
# Usage: orbeltool_check_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
data=$2
. "$(dirname "$0")/lib.sh"

jpg="$data/pictures/gradient.jpg"
# A picture over the 256 MiB bitmap limit at full size, a sound file no
# player of the Linux build reads, and one it reads.
ffmpeg -loglevel error -f lavfi -i color=c=blue:s=12000x9000 -frames:v 1 -pix_fmt yuvj420p \
  "$work/big.jpg" || fail "ffmpeg could not make the large JPEG"
ffmpeg -loglevel error -f lavfi -i sine=d=0.2 -c:a aac "$work/tune.m4a" ||
  fail "ffmpeg could not make the m4a file"
sox -n -r 8000 "$work/tune.wav" trim 0 0.1 || fail "sox could not make the WAV file"

# setup NAME DIR: the saver NAME's files in DIR (S.002 and what it lists).
# Lines are ended CR LF, as the authoring tool writes them.
ini() { printf '%s\r\n' "$@" >"$dir/S.002"; }
setup() {
  local name=$1 dir=$2
  cp "$jpg" "$dir/ok.jpg"
  case $name in
  clean) ini '[Set]' 'ImageInterval=5' '[Pictures]' 'ok.jpg=1' ;;
  utf16) printf '[Pictures]\r\nok.jpg=1\r\n' | iconv -t UTF-16 >"$dir/S.002" ;;
  empty) : >"$dir/S.002" ;;
  bom) ini $'\xEF\xBB\xBF[Set]' 'ScrName=Café' '[Pictures]' 'ok.jpg=1' ;;
  ansi) ini '[Set]' $'ScrName=Caf\xE9' '[Pictures]' 'ok.jpg=1' ;;
  unknown_key) ini '[Set]' 'EffectSpeed=4' '[Pictures]' 'ok.jpg=1' ;;
  key_of_other_section) ini '[Set]' 'FontSize=12' '[Pictures]' 'ok.jpg=1' ;;
  unknown_section) ini '[Setting]' 'ImageInterval=5' '[Pictures]' 'ok.jpg=1' ;;
  second_set) ini '[Set]' 'ImageInterval=5' '[Pictures]' 'ok.jpg=1' '[Set]' 'EffectSpeed2=1' ;;
  second_key) ini '[Set]' 'ImageInterval=5' 'ImageInterval=9' '[Pictures]' 'ok.jpg=1' ;;
  not_a_number) ini '[Set]' 'RandomImage=yes' '[Pictures]' 'ok.jpg=1' ;;
  interval_zero) ini '[Set]' 'ImageInterval=0' '[Pictures]' 'ok.jpg=1' ;;
  speed_range) ini '[Set]' 'EffectSpeed2=9' '[Pictures]' 'ok.jpg=1' ;;
  monitors_range) ini '[Pictures]' 'ok.jpg=1' '[Extras]' 'Monitors=7' ;;
  caption_field) ini '[Pictures]' 'ok.jpg=1' '[Extras]' 'CaptionTemplate={date} {Folder}' ;;
  scrambled)
    "$tool" scramble "$jpg" "$dir/s.jpg" >/dev/null
    ini '[Pictures]' 'ok.jpg=1' 's.jpg=1' ;;
  plain_with_key)
    "$tool" scramble "$jpg" "$dir/ok.jpg" >/dev/null
    ini '[Set]' 'ImageEncrypt=1' '[Pictures]' 'ok.jpg=1' 'plain.jpg=1'
    cp "$jpg" "$dir/plain.jpg" ;;
  png) cp "$data/formats/rgb.png" "$dir/p.png" && ini '[Pictures]' 'ok.jpg=1' 'p.png=1' ;;
  unknown_kind) echo text >"$dir/notes.txt" && ini '[Pictures]' 'ok.jpg=1' 'notes.txt=1' ;;
  damaged) head -c 300 "$jpg" >"$dir/cut.jpg" && ini '[Pictures]' 'ok.jpg=1' 'cut.jpg=1' ;;
  large_fitted) cp "$work/big.jpg" "$dir/big.jpg" && ini '[Pictures]' 'ok.jpg=1' 'big.jpg=1' ;;
  large_full_size)
    cp "$work/big.jpg" "$dir/big.jpg"
    ini '[Set]' 'ImageSize=1' '[Pictures]' 'ok.jpg=1' 'big.jpg=1' ;;
  m4a)
    cp "$work/tune.m4a" "$work/tune.wav" "$dir/"
    ini '[Pictures]' 'ok.jpg=1' '[Music]' 'tune.m4a=1' 'tune.wav=1' ;;
  mp3) touch "$dir/song.mp3" && ini '[Pictures]' 'ok.jpg=1' '[Music]' 'song.mp3=1' ;;
  relative_folder)
    mkdir -p "$dir/pics" && cp "$jpg" "$dir/pics/"
    ini '[Pictures]' 'pics/=1' ;;
  backslash) ini '[Pictures]' 'ok.jpg=1' 'C:\Photos\=1' ;;
  missing) ini '[Pictures]' 'ok.jpg=1' 'gone.jpg=1' ;;
  all_missing) ini '[Pictures]' 'gone.jpg=1' ;;
  background) ini '[Set]' 'Back_Mode_UseColor=0' 'Back_Image_Filename=back.jpg' '[Pictures]' 'ok.jpg=1' ;;
  splash) ini '[Set]' 'ShowSplash=1' 'SplashImage=splash.jpg' '[Pictures]' 'ok.jpg=1' ;;
  *) fail "no setup for $name" ;;
  esac
}

# name | exit code | a line check prints, after the settings file's path
# ("" for a clean saver: then check prints nothing but notes)
while IFS='|' read -r name code want; do
  [ -z "$name" ] && continue
  # A relative background picture names a file in the support folder,
  # which on Linux is the saver's own.
  want=${want//BACKGROUND/$work/$name/back.jpg}
  mkdir -p "$work/$name"
  setup "$name" "$work/$name"
  (cd "$work" && "$tool" check "$name/S.scr" >"$work/out" 2>"$work/err")
  got=$?
  [ "$got" -eq "$code" ] || fail "$name: exit $got (wanted $code): $(cat "$work/out")"
  if [ -z "$want" ]; then
    grep -v ': note: ' "$work/out" && fail "$name: more than notes"
  else
    grep -qxF -- "$name/S.002$want" "$work/out" ||
      fail "$name: missing '$want' in: $(tr '\n' '|' <"$work/out")"
  fi
done <<'TABLE'
clean|0|
utf16|2|: error: the file is UTF-16: the saver reads its text as UTF-8 or in the ANSI code page, so every name ends at the first NUL and it reads nothing (every setting its default, no pictures); save it as UTF-8
empty|2|: error: [Pictures] gives no picture: the saver shows only its background
bom|0|: note: UTF-8 with a byte-order mark: the saver skips the mark and reads its texts as UTF-8
ansi|0|: note: not UTF-8: the saver reads its texts in the ANSI code page (the system's on Windows, Windows-1252 on Linux)
unknown_key|1|:2: warning: unknown key EffectSpeed in [Set]: ignored; did you mean EffectSpeed2?
key_of_other_section|1|:2: warning: unknown key FontSize in [Set]: ignored; FontSize is a key of [Caption]
unknown_section|1|:1: warning: unknown section [Setting]: never read; did you mean [Set]?
second_set|1|:5: warning: [Set] again (first at line 1): only the first is read, so everything in this one is ignored
second_key|1|:3: warning: [Set] ImageInterval again (first at line 2): only the first is read
not_a_number|1|:2: warning: [Set] RandomImage=yes: not a number; reads as the default 1
interval_zero|2|:2: error: [Set] ImageInterval=0: the show never moves on from its first picture (the interval is in seconds, 1 or more)
speed_range|1|:2: warning: [Set] EffectSpeed2=9: not 1 (fastest) to 5 (slowest); transitions keep the show's own pace
monitors_range|1|:4: warning: [Extras] Monitors=7: not 0 to 4; reads as the default 0
caption_field|0|:4: note: [Extras] CaptionTemplate={date} {Folder}: {Folder} is no field and shows as written (fields: caption, name, base, folder, date, date:FORMAT, title, n, count)
scrambled|2|:3: error: [Pictures] s.jpg: stored scrambled, but ImageEncrypt is off, so it is never shown; set ImageEncrypt=1 in [Set]
plain_with_key|2|:5: error: [Pictures] plain.jpg: not scrambled, but ImageEncrypt=1 (line 2) unscrambles every picture, so it is never shown; scramble it with 'orbeltool scramble'
png|1|:3: warning: [Pictures] p.png: shown only with [Extras] MoreFormats=1
unknown_kind|1|:3: warning: [Pictures] notes.txt: not a kind of picture the show reads ('.TXT'); the show skips it
large_fitted|0|
large_full_size|1|:5: warning: [Pictures] big.jpg: 12000x9000, too large for every build: over the 256 MiB bitmap limit, and ImageSize=1 shows it at full size
m4a|1|:4: warning: [Music] tune.m4a: no player of the Linux build plays it (media open failed: Format not recognised.); the music stops there and the files after it never play
mp3|1|:4: warning: [Music] song.mp3: MP3 files play through mpegdll.dll, which is not beside the saver: the Windows builds play no MP3 unless the system has it; the music stops there
relative_folder|1|:2: warning: [Pictures] pics/: found only from the saver's own folder; the Linux program starts there, but Windows starts savers in its system folder, where this is skipped: write the full path (or, for a file beside the saver, its name alone)
backslash|1|:3: warning: [Pictures] C:\Photos\: folder missing; on Linux '\' is part of a file name, so write '/' between folders
missing|1|:3: warning: [Pictures] gone.jpg: not found
all_missing|2|: error: [Pictures] gives no picture: the saver shows only its background
background|1|:3: warning: [Set] Back_Mode_UseColor=0, but the background picture cannot be used (BACKGROUND not found); the show uses the plain background colour
splash|1|:3: warning: [Set] ShowSplash=1, but the splash picture 'splash.jpg' is not found; the show starts with its pictures
TABLE

# A damaged picture: the decoder's reason is named, whatever its words.
mkdir -p "$work/damaged" && setup damaged "$work/damaged"
(cd "$work" && "$tool" check damaged/S.scr >"$work/out" 2>/dev/null)
[ $? -eq 1 ] || fail "damaged: exit code"
grep -q '^damaged/S.002:3: warning: \[Pictures\] cut.jpg: cannot be shown (JPEG: .*)$' "$work/out" ||
  fail "damaged: $(cat "$work/out")"

# --json: the same findings as one document for tools, and the same exit
# code.
(cd "$work" && "$tool" check --json interval_zero/S.scr >"$work/out" 2>/dev/null)
[ $? -eq 2 ] || fail "json: exit code"
python3 - "$work/out" <<'PY' || fail "json: $(cat "$work/out")"
import json, sys
doc = json.load(open(sys.argv[1]))
assert doc["file"] == "interval_zero/S.002", doc["file"]
assert (doc["errors"], doc["warnings"]) == (1, 0), doc
first = doc["findings"][0]
assert first["severity"] == "error" and first["line"] == 2, first
assert first["message"].startswith("[Set] ImageInterval=0: "), first
PY

finish "orbeltool check"
