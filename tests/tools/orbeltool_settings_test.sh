#!/bin/bash
# orbeltool settings and check on a saver folder made here: every field in
# order, the lists as the saver builds them, the skipped items with their
# reasons, and clean refusals of bad arguments.
# Usage: orbeltool_settings_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
. "$(dirname "$0")/lib.sh"
has() { grep -qxF -- "$1" "$work/out" || fail "missing line '$1' in: $(tr '\n' '|' <"$work/out")"; }

saver="$work/My Savers"
mkdir -p "$saver/Photos" "$saver/Links"
touch "$saver/Photos/b.jpg" "$saver/Photos/a.jpg" "$saver/Photos/c.gif" "$saver/Photos/notes.txt"
touch "$saver/song.mp3"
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
grep -q '^Transitions=2,3,4,.*,117,118,123,124,125,126,127$' "$work/out" ||
  fail "transitions: $(grep '^Transitions=' "$work/out")"
tail -n 9 "$work/out" | tr '\n' '|' >"$work/tail"
expected="Pictures[0]=$saver/Photos/b.jpg|Pictures[1]=$saver/Photos/a.jpg|Pictures[2]=$saver/Photos/c.gif|Music[0]=$saver/song.mp3|Web[0]=http://one.example/|ExeDir=$saver/|SaverName=Sunset|SettingsFileName=$saver/Sunset.002|HomeDir=$saver/|"
[ "$(cat "$work/tail")" = "$expected" ] || fail "lists: $(cat "$work/tail")"
# 87 fields (the five lists come as indexed lines) and the four folder
# lines; a saver without [Extras] gets no lines on the deal or folders.
[ "$(grep -c '^[A-Za-z_0-9]*=' "$work/out")" -eq 91 ] ||
  fail "expected 91 plain lines, got $(grep -c '^[A-Za-z_0-9]*=' "$work/out")"
grep -q '^Deal\|^FolderItem' "$work/out" && fail "extras lines for a saver without [Extras]"

expect 0 check "$saver/Sunset.scr"
diff <(printf '%s\n' \
  "[Pictures] $saver/Photos/b.jpg: already listed" \
  "[Pictures] $saver/Photos/a.jpg: disabled" \
  "[Pictures] $saver/Gone/: folder missing" \
  "[Pictures] missing.jpg: not found" \
  "[Web] $saver/Links/none.url: no URL") "$work/out" >/dev/null ||
  fail "check: $(tr '\n' '|' <"$work/out")"

# Today's formats: a PNG item is listed but shown only with the key, which
# makes folders give PNG, TIFF and WebP files after the classic ones.
touch "$saver/Photos/d.png" "$saver/Photos/e.webp" "$saver/Photos/f.tif"
printf '[Pictures]\n%s/Photos/=1\n%s/Photos/d.png=1\n' "$saver" "$saver" >"$saver/Formats.002"
expect 0 check "$saver/Formats.scr"
[ "$(cat "$work/out")" = "[Pictures] $saver/Photos/d.png: shown only with [Extras] MoreFormats=1" ] ||
  fail "check without MoreFormats: $(tr '\n' '|' <"$work/out")"
printf '[Extras]\nMoreFormats=1\n' >>"$saver/Formats.002"
expect 0 settings "$saver/Formats.scr"
has "MoreFormats=1"
grep '^Pictures\[' "$work/out" | tr '\n' '|' >"$work/tail"
expected="Pictures[0]=$saver/Photos/a.jpg|Pictures[1]=$saver/Photos/b.jpg|Pictures[2]=$saver/Photos/c.gif|Pictures[3]=$saver/Photos/d.png|Pictures[4]=$saver/Photos/f.tif|Pictures[5]=$saver/Photos/e.webp|Pictures[6]=$saver/Photos/d.png|"
[ "$(cat "$work/tail")" = "$expected" ] || fail "lists with MoreFormats: $(cat "$work/tail")"
expect 0 check "$saver/Formats.scr"
[ -s "$work/out" ] && fail "check with MoreFormats listed items: $(cat "$work/out")"
grep -q 'MoreFormats=1: picture folders give \*.jpg \*.gif \*.bmp \*.jpeg \*.png' "$work/err" ||
  fail "check did not note what MoreFormats gives: $(cat "$work/err")"

# A saver without a settings file loads the defaults.
expect 0 settings "$saver/Other.scr"
has "ScrName=Screensaver Setting"
grep -q '^Pictures\[' "$work/out" && fail "lists of a saver without settings"
expect 0 check "$saver/Other.scr"
[ -s "$work/out" ] && fail "check without settings listed items"
grep -q 'does not exist' "$work/err" || fail "check did not note the missing settings file"

# The picture-choosing [Extras] keys explained: where the deal is kept and
# how far it came, what a folder gives with its sub-folders (a link back to
# the top taken once), and what the keys do.
extras="$work/Extras Saver"
mkdir -p "$extras/Tree/b/inner" "$extras/Tree/a"
touch "$extras/Tree/top.jpg" "$extras/Tree/a/a.gif" "$extras/Tree/b/b.jpg" "$extras/Tree/b/inner/i.bmp"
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
diff <(printf '%s\n' "[Pictures] $extras/Tree/b/up/: folder reached again through a link, taken once") \
  "$work/out" >/dev/null || fail "check with extras: $(tr '\n' '|' <"$work/out")"
grep -qF "the deal is kept in $work/state/imagesaver/Trip.deal: damaged" "$work/err" ||
  fail "check did not explain the damaged deal: $(cat "$work/err")"
grep -qF "[Pictures] $extras/Tree/: with its sub-folders 4 pictures from 4 folders" "$work/err" ||
  fail "check did not explain the folder: $(cat "$work/err")"
grep -qF "Keys=1: in the full-screen show Right and Left" "$work/err" ||
  fail "check did not explain Keys: $(cat "$work/err")"
unset XDG_STATE_HOME

# Bad arguments: one line on stderr, exit code 2, nothing on stdout.
for args in "settings" "check" "settings a b" "settings ''" "check /nonexistent-folder/x.scr"; do
  eval "expect 2 $args"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$args: stderr is not one line: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "$args: wrote to stdout"
done

finish "orbeltool settings and check"
