#!/bin/bash
# orbeltool pack, new and set on saver folders made here (the Windows side
# of the installer is tested under Wine, tests/wine/pack_install.sh):
#
# - pack: the installer and a zip of the files it installs; the settings
#   file's item paths into the saver's folder rewritten to the support
#   folder, in place, the rest byte for byte; clear refusals of what cannot
#   be installed; a failed pack leaves OUTDIR's earlier results whole.
# - new: a saver folder from pictures and folders, its settings written by
#   the store's writer; refusals.
# - set: every change in one write or none.
# Usage: orbeltool_pack_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
data=$2
. "$(dirname "$0")/lib.sh"

# fake_engine FILE MACHINE: a file with the PE header of a Windows program
# for MACHINE (4c01: x86, 6486: x86-64), which is all pack reads of it.
fake_engine() {
  { printf 'MZ'; head -c 58 /dev/zero; printf '\x40\x00\x00\x00PE\x00\x00'; printf "\\x${2:0:2}\\x${2:2:2}"
    head -c 200 /dev/zero; } >"$1"
}

if ! command -v makensis >/dev/null; then
  echo "makensis is not installed (the nsis package)"
  exit 1
fi

# ---- pack ---------------------------------------------------------------------
saver="$work/My Saver"
mkdir -p "$saver/photos" "$saver/background"
fake_engine "$saver/Sunny.scr" 4c01
fake_engine "$saver/mpegdll.dll" 4c01
cp "$data/pictures/gradient.jpg" "$saver/photos/b=c.jpg"
cp "$data/pictures/gradient.jpg" "$saver/a.jpg"
cp "$data/pictures/interlaced.gif" "$saver/back.gif"
cp "$data/pictures/interlaced.gif" "$saver/background/extra.gif"
printf 'Read me.\r\n' >"$saver/readme.txt"
printf '[Set]\r\nScrName=Sunny "days" $$ ${x}\r\nBack_Image_Filename=back.gif\r\n; kept\r\n[Pictures]\r\nhttp://example.org/x.jpg=1\r\n%s=0\r\na.jpg=1\r\nC:\\Elsewhere\\c.jpg=1\r\n[Music]\r\n' \
  "$saver/photos/b**c.jpg" >"$saver/Sunny.002"
expect 0 pack "$saver" "$work/dist"
[ -s "$work/dist/Sunny-setup.exe" ] || fail "no Sunny-setup.exe"
head -c 2 "$work/dist/Sunny-setup.exe" | grep -q MZ || fail "Sunny-setup.exe is no Windows program"
unzip -Z1 "$work/dist/Sunny.zip" >"$work/zip.list" 2>/dev/null || fail "Sunny.zip does not open"
[ "$(tr '\n' ' ' <"$work/zip.list")" = "Sunny.scr Sunny.002 mpegdll.dll background/back.gif background/extra.gif readme.txt sample/a.jpg sample/b=c.jpg " ] ||
  fail "zip holds: $(tr '\n' ' ' <"$work/zip.list")"
unzip -p "$work/dist/Sunny.zip" sample/b=c.jpg | cmp -s - "$data/pictures/gradient.jpg" ||
  fail "the zip's b=c.jpg differs"
# Only the paths that must point into the support folder change, in place.
unzip -p "$work/dist/Sunny.zip" Sunny.002 >"$work/installed.002"
printf '[Set]\r\nScrName=Sunny "days" $$ ${x}\r\nBack_Image_Filename=background\\back.gif\r\n; kept\r\n[Pictures]\r\nhttp://example.org/x.jpg=1\r\nb**c.jpg=0\r\na.jpg=1\r\nC:\\Elsewhere\\c.jpg=1\r\n[Music]\r\n' \
  >"$work/wanted.002"
cmp -s "$work/installed.002" "$work/wanted.002" ||
  fail "installed settings: $(cat -A "$work/installed.002" | tr '\n' '|')"
cmp -s "$saver/Sunny.002" <(printf '[Set]\r\nScrName=Sunny "days" $$ ${x}\r\nBack_Image_Filename=back.gif\r\n; kept\r\n[Pictures]\r\nhttp://example.org/x.jpg=1\r\n%s=0\r\na.jpg=1\r\nC:\\Elsewhere\\c.jpg=1\r\n[Music]\r\n' "$saver/photos/b**c.jpg") ||
  fail "pack changed the author's settings file"
grep -q 'left as written: C:\\Elsewhere\\c.jpg (not found)' "$work/err" ||
  fail "no note of the item left as written: $(cat "$work/err")"
ls -a "$work/dist" | grep -q '^\.pack-' && fail "pack left its working folder"

# The 64-bit engine with a 32-bit library cannot run: refused.
saver64="$work/Wide"
mkdir -p "$saver64"
fake_engine "$saver64/Wide.scr" 6486
fake_engine "$saver64/mpegdll.dll" 4c01
printf '[Pictures]\r\n' >"$saver64/Wide.002"
expect 2 pack "$saver64" "$work/dist"
grep -q 'mpegdll.dll is built for another machine' "$work/err" || fail "mixed machines: $(cat "$work/err")"
fake_engine "$saver64/mpegdll.dll" 6486
expect 0 pack "$saver64" "$work/dist"

# What cannot be installed is refused with a message naming it.
refuse() {  # refuse WHY MESSAGE-PATTERN SETUP-COMMANDS (run in a fresh folder $s)
  s="$work/refuse-$1"
  mkdir -p "$s"
  eval "$3"
  expect 2 pack "$s" "$work/dist"
  grep -q -- "$2" "$work/err" || fail "$1: message: $(cat "$work/err")"
}
refuse no-engine 'holds 0 .scr files' 'printf "" >"$s/X.002"'
refuse two-engines 'holds 2 .scr files' 'fake_engine "$s/X.scr" 4c01; fake_engine "$s/Y.scr" 4c01'
refuse not-pe 'not a Windows executable' 'echo text >"$s/X.scr"; printf "" >"$s/X.002"'
refuse arm 'other than x86' 'fake_engine "$s/X.scr" c4a6; printf "" >"$s/X.002"'
refuse no-settings 'no settings file' 'fake_engine "$s/X.scr" 4c01'
refuse quote-name "holds '\"'" 'fake_engine "$s/a\"b.scr" 4c01; printf "" >"$s/a\"b.002"'
refuse device-name 'device name' 'fake_engine "$s/con.scr" 4c01; printf "" >"$s/con.002"'
refuse folder-item 'list its files' 'fake_engine "$s/X.scr" 4c01; mkdir "$s/p"; printf "[Pictures]\r\n%s/p/=1\r\n" "$s" >"$s/X.002"'
refuse same-name 'two files would install as sample\\a.jpg' \
  'fake_engine "$s/X.scr" 4c01; mkdir "$s/p" "$s/q"; echo 1 >"$s/p/a.jpg"; echo 2 >"$s/q/a.jpg"; printf "[Pictures]\r\n%s/p/a.jpg=1\r\n%s/q/a.jpg=1\r\n" "$s" "$s" >"$s/X.002"'
refuse picture-name 'holds a character other than printable ASCII' \
  'fake_engine "$s/X.scr" 4c01; echo 1 >"$s/$(printf "caf\xc3\xa9").jpg"; printf "[Pictures]\r\n%s=1\r\n" "$(printf "caf\xc3\xa9").jpg" >"$s/X.002"'
expect 2 pack "$work/nowhere" "$work/dist"
expect 2 pack "$saver"

# makensis failing: the results of the earlier pack stay whole.
cp "$work/dist/Sunny-setup.exe" "$work/old-setup.exe"
cp "$work/dist/Sunny.zip" "$work/old.zip"
ORBEL_MAKENSIS=/nonexistent/makensis expect 1 pack "$saver" "$work/dist"
grep -q 'cannot run /nonexistent/makensis' "$work/err" || fail "missing makensis: $(cat "$work/err")"
cmp -s "$work/dist/Sunny-setup.exe" "$work/old-setup.exe" || fail "a failed pack changed the installer"
cmp -s "$work/dist/Sunny.zip" "$work/old.zip" || fail "a failed pack changed the zip"
ls -a "$work/dist" | grep -q '^\.pack-' && fail "a failed pack left its working folder"

# ---- new ----------------------------------------------------------------------
mkdir -p "$work/pics" "$work/new"
cp "$data/pictures/gradient.jpg" "$work/pics/b.jpg"
cp "$data/pictures/interlaced.gif" "$work/pics/a.gif"
cp "$data/pictures/gradient.jpg" "$work/one.jpg"
echo notes >"$work/pics/notes.txt"
fake_engine "$work/engine.scr" 4c01
fake_engine "$work/mpegdll.dll" 4c01
cd "$work/new" || exit 1
ORBEL_ENGINE="$work/engine.scr" expect 0 new Holiday "$work/one.jpg" "$work/pics"
for f in Holiday.scr mpegdll.dll Holiday.002 one.jpg a.gif b.jpg; do
  [ -f "Holiday/$f" ] || fail "new: no $f"
done
[ -e Holiday/notes.txt ] && fail "new copied a file that is no picture"
tr -d '\r' <Holiday/Holiday.002 | sed -n '/^\[Pictures\]/,/^\[/p' | tr '\n' ' ' >"$work/list"
[ "$(cat "$work/list")" = "[Pictures] one.jpg=1 a.gif=1 b.jpg=1 " ] || fail "new: [Pictures]: $(cat "$work/list")"
grep -q '^ImageInterval=' Holiday/Holiday.002 || fail "new: the defaults are not written"
grep -q '^ScrName=Holiday.$' Holiday/Holiday.002 || fail "new: the title is not the saver's name"
grep -q 'Back_Image_Path' Holiday/Holiday.002 && fail "new: wrote this machine's background folder"
expect 0 pack Holiday "$work/dist"
expect 2 new Holiday "$work/one.jpg"
grep -q 'already exists' "$work/err" || fail "new over a folder: $(cat "$work/err")"
expect 2 new 'a|b' "$work/one.jpg"
expect 2 new Empty "$work/new/Holiday/Holiday.002"
expect 2 new Twice "$work/one.jpg" "$work/new/Holiday"
grep -q 'two pictures named one.jpg' "$work/err" || fail "new, same names: $(cat "$work/err")"
[ -e Twice ] || [ -e Twice.new ] && fail "a refused new left a folder"
expect 2 new Missing "$work/nothing.jpg"

# ---- set ----------------------------------------------------------------------
settings=Holiday/Holiday.002
cp "$settings" "$work/before.002"
expect 0 set Holiday/Holiday.scr Set.ImageInterval=9 Caption.FontName=Arial Extras.Monitors=2 'Pictures.x**y.jpg=0'
tr -d '\r' <"$settings" >"$work/after"
for line in ImageInterval=9 FontName=Arial Monitors=2 'x**y.jpg=0'; do
  grep -qxF "$line" "$work/after" || fail "set: no line $line"
done
cp "$settings" "$work/before.002"
# One bad change: nothing is written.
for bad in Set.ImageIntervall=3 Set.ImageInterval=soon Extras.Monitors=7 Set.ImageInterval 'Set.=1' \
  'Set.ImageInterval=1'$'\n''[Evil]'; do
  expect 2 set Holiday/Holiday.scr Set.RandomImage=1 "$bad"
  cmp -s "$settings" "$work/before.002" || fail "set with '$bad' changed the file"
done
chmod 000 "$settings"
if ! cat "$settings" >/dev/null 2>&1; then
  expect 1 set Holiday/Holiday.scr Set.RandomImage=1
  chmod 644 "$settings"
  cmp -s "$settings" "$work/before.002" || fail "set over an unreadable file changed it"
fi
chmod 644 "$settings"

finish orbeltool_pack_test
