#!/bin/bash
# orbeltool settings and check on a saver folder made here: every field in
# order, the lists as the saver builds them, the skipped items with their
# reasons, and clean refusals of bad arguments.
# Usage: orbeltool_settings_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
data=$2
. "$(dirname "$0")/lib.sh"
has() { grep -qxF -- "$1" "$work/out" || fail "missing line '$1' in: $(tr '\n' '|' <"$work/out")"; }

saver="$work/My Savers"
mkdir -p "$saver/Photos" "$saver/Links"
for f in b.jpg a.jpg; do cp "$data/pictures/gradient.jpg" "$saver/Photos/$f"; done
cp "$data/pictures/interlaced.gif" "$saver/Photos/c.gif"
touch "$saver/Photos/notes.txt" "$saver/song.mp3" "$saver/mpegdll.dll"
printf '[InternetShortcut]\r\nURL=http://one.example/\r\n' >"$saver/Links/one.url"
printf '[InternetShortcut]\r\n' >"$saver/Links/none.url"
cat >"$saver/Sunset.002" <<INI
[Set]
ImageInterval=0x10
RandomImage=yes
Back_Image_Filename=back.jpg
[Caption]
Position=7
FontName="Arial"
[Transitions]
3=0
384=0
[Pictures]
$saver/Photos/b.jpg=1
$saver/Photos/=1
$saver/Photos/a.jpg=0
$saver/Gone/=1
missing.jpg=1
[Music]
song.mp3=1
[Web]
$saver/Links/=1
INI

cd "$work"
expect 0 settings "$saver/Sunset.scr"
# One line per field, in declaration order; lists last, then the folders.
head -n 3 "$work/out" | tr '\n' '|' | grep -qxF 'ImageSize=0|RandomImage=1|AllowReverseTransition=0|' ||
  fail "first fields: $(head -n 3 "$work/out" | tr '\n' '|')"
[ "$(grep -c '=' "$work/out")" -eq "$(wc -l <"$work/out")" ] || fail "a line without '='"
has "ImageInterval=16"
has "CaptionPosition=0"
has "CaptionFontName=Arial"
has "CaptionFontColor=16777215"
has "TempImageFile=$saver/tempimagefile"
# Linux has no registry: the support folder is the saver's own.
has "Back_Image_Filename=$saver/back.jpg"
# [Extras] is absent: every option beyond the classic saver is off.
has "Monitors=0"
has "Keys=0"
has "CaptionTemplate="
has "Motion=0"
has "MotionZoom=12"
has "MotionFps=25"
grep -q '^Transitions=2,3,4,.*,117,118,123,124,125,126,127$' "$work/out" ||
  fail "transitions: $(grep '^Transitions=' "$work/out")"
tail -n 9 "$work/out" | tr '\n' '|' >"$work/tail"
expected="Pictures[0]=$saver/Photos/b.jpg|Pictures[1]=$saver/Photos/a.jpg|Pictures[2]=$saver/Photos/c.gif|Music[0]=$saver/song.mp3|Web[0]=http://one.example/|ExeDir=$saver/|SaverName=Sunset|SettingsFileName=$saver/Sunset.002|HomeDir=$saver/|"
[ "$(cat "$work/tail")" = "$expected" ] || fail "lists: $(cat "$work/tail")"
# 91 fields (the five lists come as indexed lines) and the four folder
# lines; a saver without [Extras] gets no lines on the deal or folders.
[ "$(grep -c '^[A-Za-z_0-9]*=' "$work/out")" -eq 95 ] ||
  fail "expected 95 plain lines, got $(grep -c '^[A-Za-z_0-9]*=' "$work/out")"
grep -q '^Deal\|^FolderItem' "$work/out" && fail "extras lines for a saver without [Extras]"

# check names every skipped item at its line: the ones the author chose
# (disabled, already listed, [Web], which nothing shows) as notes, the lost
# ones as warnings, besides the values the saver does not take as written.
expect 1 check "$saver/Sunset.scr"
diff <(printf '%s\n' \
  "$saver/Sunset.002:3: warning: [Set] RandomImage=yes: not a number; reads as the default 1" \
  "$saver/Sunset.002:6: warning: [Caption] Position=7: not 0 to 5; reads as 0 (no caption)" \
  "$saver/Sunset.002:10: warning: [Transitions] 384 names style 128, which does not exist; ignored" \
  "$saver/Sunset.002:13: note: [Pictures] $saver/Photos/b.jpg: already listed" \
  "$saver/Sunset.002:14: note: [Pictures] $saver/Photos/a.jpg: disabled" \
  "$saver/Sunset.002:15: warning: [Pictures] $saver/Gone/: folder missing" \
  "$saver/Sunset.002:16: warning: [Pictures] missing.jpg: not found" \
  "$saver/Sunset.002:20: note: [Web] $saver/Links/none.url: no URL") "$work/out" >/dev/null ||
  fail "check: $(tr '\n' '|' <"$work/out")"

# Today's formats: a PNG item is listed but shown only with the key, which
# makes folders give PNG, TIFF and WebP files after the classic ones.
cp "$data/formats/rgb.png" "$saver/Photos/d.png"
cp "$data/formats/lossless.webp" "$saver/Photos/e.webp"
cp "$data/formats/rgb.tif" "$saver/Photos/f.tif"
printf '[Pictures]\n%s/Photos/=1\n%s/Photos/d.png=1\n' "$saver" "$saver" >"$saver/Formats.002"
expect 1 check "$saver/Formats.scr"
[ "$(cat "$work/out")" = "$saver/Formats.002:3: warning: [Pictures] $saver/Photos/d.png: shown only with [Extras] MoreFormats=1" ] ||
  fail "check without MoreFormats: $(tr '\n' '|' <"$work/out")"
printf '[Extras]\nMoreFormats=1\n' >>"$saver/Formats.002"
expect 0 settings "$saver/Formats.scr"
has "MoreFormats=1"
grep '^Pictures\[' "$work/out" | tr '\n' '|' >"$work/tail"
expected="Pictures[0]=$saver/Photos/a.jpg|Pictures[1]=$saver/Photos/b.jpg|Pictures[2]=$saver/Photos/c.gif|Pictures[3]=$saver/Photos/d.png|Pictures[4]=$saver/Photos/f.tif|Pictures[5]=$saver/Photos/e.webp|Pictures[6]=$saver/Photos/d.png|"
[ "$(cat "$work/tail")" = "$expected" ] || fail "lists with MoreFormats: $(cat "$work/tail")"
expect 0 check "$saver/Formats.scr"
grep -v ': note: ' "$work/out" && fail "check with MoreFormats found more than notes"
grep -q ':5: note: \[Extras\] MoreFormats=1: picture folders give \*.jpg \*.gif \*.bmp \*.jpeg \*.png' "$work/out" ||
  fail "check did not note what MoreFormats gives: $(cat "$work/out")"

# A saver without a settings file loads the defaults.
expect 0 settings "$saver/Other.scr"
has "ScrName=Screensaver Setting"
grep -q '^Pictures\[' "$work/out" && fail "lists of a saver without settings"
# check calls that an error: the saver would show only its background.
expect 2 check "$saver/Other.scr"
[ "$(cat "$work/out")" = "$saver/Other.002: error: the settings file does not exist: the saver runs on its defaults with empty lists" ] ||
  fail "check without settings: $(cat "$work/out")"

# The picture-choosing [Extras] keys explained: where the deal is kept and
# how far it came, what a folder gives with its sub-folders (a link back to
# the top taken once), and what the keys do.
extras="$work/Extras Saver"
mkdir -p "$extras/Tree/b/inner" "$extras/Tree/a"
cp "$data/pictures/gradient.jpg" "$extras/Tree/top.jpg"
cp "$data/pictures/gradient.jpg" "$extras/Tree/b/b.jpg"
cp "$data/pictures/interlaced.gif" "$extras/Tree/a/a.gif"
cp "$data/pictures/pal8.bmp" "$extras/Tree/b/inner/i.bmp"
ln -s .. "$extras/Tree/b/up"
cat >"$extras/Trip.002" <<INI
[Pictures]
$extras/Tree/=1
[Extras]
NoRepeat=1
SubFolders=1
Keys=1
INI
export XDG_STATE_HOME="$work/state"
expect 0 settings "$extras/Trip.scr"
has "DealFile=$work/state/imagesaver/Trip.deal"
has "Deal=no deal kept yet; the next start deals anew"
has "FolderItem[$extras/Tree/]=4 pictures from 4 folders"
has "Pictures[3]=$extras/Tree/b/inner/i.bmp"
mkdir -p "$work/state/imagesaver"
printf '[Deal]\nList=zz\n' >"$work/state/imagesaver/Trip.deal"
expect 0 check "$extras/Trip.scr"
grep -qxF "$extras/Trip.002:2: note: [Pictures] $extras/Tree/b/up/: folder reached again through a link, taken once" \
  "$work/out" || fail "check with extras: $(tr '\n' '|' <"$work/out")"
grep -qF "Trip.002:4: note: NoRepeat=1: the deal is kept in $work/state/imagesaver/Trip.deal: damaged" "$work/out" ||
  fail "check did not explain the damaged deal: $(cat "$work/out")"
grep -qF "Trip.002:5: note: [Pictures] $extras/Tree/: with its sub-folders 4 pictures from 4 folders" "$work/out" ||
  fail "check did not explain the folder: $(cat "$work/out")"
grep -qF "Trip.002:6: note: Keys=1: in the full-screen show Right and Left" "$work/out" ||
  fail "check did not explain Keys: $(cat "$work/out")"
unset XDG_STATE_HOME

# Bad arguments: one line on stderr, exit code 2, nothing on stdout.
for args in "settings" "check" "settings a b" "settings ''" "check /nonexistent-folder/x.scr"; do
  eval "expect 2 $args"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$args: stderr is not one line: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "$args: wrote to stdout"
done

finish "orbeltool settings and check"
