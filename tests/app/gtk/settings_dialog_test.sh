#!/bin/bash
# End-to-end test of imagesaver-settings, the GTK settings dialog, on a
# private Xvfb display, driven with xdotool through the keyboard (GTK draws
# its controls itself, so there are no child windows to click by name):
#
# - the window "Image Saver Setting" appears; the exit page's interlock
#   holds (with the cursor box ticked, the mouse and keyboard boxes take no
#   focus); typing 0 and 9 into the interval and speed boxes stores 1 and 5
#   (Enter right after typing included); the colour, the caption box and
#   the "Shuffle" radio button change; OK writes exactly those keys and
#   leaves every other line of the file as it was;
# - Cancel, after changes, leaves the file byte-identical; started in a
#   folder it finds the one ".002" there, and a command line that names no
#   settings file (two in the folder, none, a bad option) ends with 2;
#   started in a folder without one it opens the saver of the saver home;
# - with a read-only settings file OK says so in a message box ("Settings
#   not saved"), then closes the dialog, and the file stays byte-identical;
# - a link to a "file:" address starts nothing, while the author's mail
#   link hands "mailto:..." to xdg-open as one argument (a recording
#   xdg-open comes first on PATH);
# - the Readme page shows readme.txt from the saver's folder;
# - the saver's title, author and read-me show the same text whether the
#   files are in Windows-1252 (the ANSI code page), UTF-8 or UTF-8 with a
#   byte-order mark, and GTK is never handed text that is not UTF-8.
# - the Pictures page removes an item and adds a folder through the file
#   chooser; OK writes [Pictures] with them, Cancel nothing.
#
# Usage: settings_dialog_test.sh IMAGESAVER_SETTINGS [SCREENSHOT.png]
# The optional second argument receives a picture of the dialog.
set -u
. "$(dirname "$0")/../../support/x_display.sh"
DIALOG=$(realpath "$1")
SCREENSHOT=${2:-}

TMP=$(mktemp -d /tmp/orbel-gtk.XXXXXX)
XVFB_PID=""
DIALOG_PID=""
cleanup() {
  [ -n "$DIALOG_PID" ] && kill "$DIALOG_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}


# The recording xdg-open: one line per call, "ARGC:ARGS".
mkdir -p "$TMP/bin"
cat >"$TMP/bin/xdg-open" <<EOS
#!/bin/sh
printf '%s:%s\n' "\$#" "\$*" >>"$TMP/xdg-open.log"
EOS
chmod +x "$TMP/bin/xdg-open"
export PATH="$TMP/bin:$PATH"
export NO_AT_BRIDGE=1 GDK_BACKEND=x11
# GTK's file chooser keeps its state through GSettings, which would go to
# dconf and try to start a session bus this machine does not have; the
# test keeps GSettings in memory.
export GSETTINGS_BACKEND=memory
# Under LeakSanitizer: GLib is built without frame pointers, so a block it
# allocates shows only g_malloc as its origin, whoever asked for it. On a
# busy machine GTK's file chooser, closed while its own queued work is
# still pending, leaves a couple of such blocks (10 to 40 bytes) at exit;
# this test's dialog suppresses leaks that only GLib's frames explain. The
# dialog's own allocations keep its frames and are still reported.
if [ -n "${LSAN_OPTIONS:-}" ]; then
  supp=$(tr ':' '\n' <<<"$LSAN_OPTIONS" | sed -n 's/^suppressions=//p')
  { [ -n "$supp" ] && cat "$supp"; echo 'leak:libglib-2.0.so'; } >"$TMP/lsan.supp"
  export LSAN_OPTIONS="suppressions=$TMP/lsan.supp:print_suppressions=0"
fi
# A saver home of the test's own (empty until 3c), not the user's.
export XDG_DATA_HOME="$TMP/data"
start_private_display 800x600 || fail "could not start Xvfb"

# write_settings FILE WEBSITE: a saver with a caption and one unknown
# section, in the CR LF lines the authoring tool writes.
write_settings() {
  printf '%s\r\n' '[Set]' 'ScrName=Sunset Pictures' 'Author=Ann Example' "Website=$2" \
    'ScrEmail=ann@example.com' 'ImageInterval=7' 'EffectSpeed2=3' 'ImageSize=0' \
    'RandomImage=0' 'MouseMove=1' 'KeyboardPress=0' '[Caption]' 'Position=1' \
    '[Pictures]' 'sunset.jpg=1' '[Extra]' '; kept as it is' 'Note=keep me' >"$1"
}

# start_dialog FILE: with --saver FILE; start_dialog with no argument: in
# the current folder, which holds the one settings file.
start_dialog() {
  if [ $# -gt 0 ]; then
    "$DIALOG" --saver "$1" >>"$TMP/dialog.log" 2>&1 &
  else
    "$DIALOG" >>"$TMP/dialog.log" 2>&1 &
  fi
  DIALOG_PID=$!
  WIN=$(timeout 15 xdotool search --sync --onlyvisible --name '^Image Saver Setting$' | head -1)
  [ -n "$WIN" ] || fail "the dialog window did not appear: $(cat "$TMP/dialog.log")"
  # Keys sent while the dialog is still setting itself up were lost on a
  # busy machine (OK then wrote none of the changes): the keys wait until
  # the window is drawn and still.
  settled_shot "$TMP/start.png" || fail "the dialog window never settled"
  xdotool windowfocus --sync "$WIN" || fail "cannot focus the dialog"
  sleep 0.2
}

keys() {
  xdotool key --delay 120 "$@"
  sleep 0.2
}

# settled_shot FILE [WINDOW]: a picture of the dialog window (or WINDOW)
# in FILE, its pixels' checksum in SHOT, once the window has stopped
# changing (two pictures 0.3 s apart alike): on a busy machine a page can
# still be drawing, its list not yet filled, after the keys that opened it.
settled_shot() {
  local last="" i
  for i in $(seq 1 30); do
    import -window "${2:-$WIN}" "$1" || return 1
    SHOT=$(picture_hash "$1")
    [ "$SHOT" = "$last" ] && return 0
    last=$SHOT
    sleep 0.3
  done
  return 1
}

# The process ends by itself once the window closes.
wait_closed() {
  local i
  for i in $(seq 1 100); do
    kill -0 "$DIALOG_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$DIALOG_PID" 2>/dev/null && fail "$1: the dialog is still open"
  wait "$DIALOG_PID" || fail "$1: the dialog ended with code $?: $(tail -n 40 "$TMP/dialog.log")"
  DIALOG_PID=""
}

mkdir -p "$TMP/saver"
ini="$TMP/saver/Sunset.002"

# 1. OK with nothing changed writes the dialog's keys; every line of the
# original file is still there.
write_settings "$ini" "http://pictures.example.com/"
cp "$ini" "$TMP/original"
start_dialog "$ini"
# A picture of 255 colours keeps the copy in docs/ small.
if [ -n "$SCREENSHOT" ]; then
  import -window "$WIN" "$TMP/shot.png" && convert "$TMP/shot.png" +dither -colors 255 "PNG8:$SCREENSHOT"
fi
keys alt+o
wait_closed "OK unchanged"
while IFS= read -r line; do
  grep -qxF -- "$line" "$ini" || fail "OK lost or changed the line: $line"
done <"$TMP/original"
cp "$ini" "$TMP/baseline"

# 2. Changes, then OK. The focus starts on the page tabs. On the exit page
# the fourth box is "Show mouse cursor"; once it is ticked the three boxes
# above it are disabled, so Shift+Tab goes back to the tabs and the space
# there changes nothing ("Keyboard Button Press" would otherwise toggle).
start_dialog "$ini"
keys Right Tab Tab Tab Tab space shift+Tab space Left
# Options page, in focus order: colour box, interval, speed, caption box,
# sequence radios; Down in the colour box picks the next colour, Maroon
# ($000080). The speed box is left with Shift+Tab; Enter straight
# after typing into the interval box presses OK.
keys Tab Down Tab Tab Tab space Tab Down shift+Tab shift+Tab
xdotool type --delay 120 9
keys shift+Tab
xdotool type --delay 120 0
keys Return
wait_closed "OK"
sed -e 's/^ImageInterval=7\(\r\?\)$/ImageInterval=1\1/' \
  -e 's/^EffectSpeed2=3\(\r\?\)$/EffectSpeed2=5\1/' \
  -e 's/^RandomImage=0\(\r\?\)$/RandomImage=1\1/' \
  -e 's/^ShowCursor=0\(\r\?\)$/ShowCursor=1\1/' \
  -e 's/^ForceHide=0\(\r\?\)$/ForceHide=1\1/' \
  -e 's/^BackgroundColor=0\(\r\?\)$/BackgroundColor=128\1/' "$TMP/baseline" >"$TMP/expected"
[ "$(diff "$TMP/baseline" "$TMP/expected" | grep -c '^>')" = 6 ] ||
  fail "the baseline does not hold the six keys as expected"
cmp -s "$TMP/expected" "$ini" || {
  diff "$TMP/expected" "$ini" >&2
  fail "OK wrote other changes than the six made"
}

# 3. Cancel after changes writes nothing.
cp "$ini" "$TMP/before"
start_dialog "$ini"
keys Tab Tab
xdotool type --delay 120 42
keys Tab Tab space alt+c
wait_closed "Cancel"
cmp -s "$TMP/before" "$ini" || fail "Cancel changed the settings file"

# 3b. Started in the saver's folder without arguments; Cancel at once.
(cd "$TMP/saver" && start_dialog && keys alt+c && wait_closed "Cancel in the folder") || exit 1
cmp -s "$TMP/before" "$ini" || fail "Cancel changed the settings file"

# Command lines that name no settings file end at once with status 2.
mkdir -p "$TMP/empty"
cp "$ini" "$TMP/saver/Second.002"
for args in "--bogus" "--saver" "--saver $TMP/none.002" "--saver $TMP/saver" "@$TMP/empty" \
  "@$TMP/saver"; do
  if [ "${args#@}" != "$args" ]; then
    (cd "${args#@}" && timeout 10 "$DIALOG" >/dev/null 2>&1)
  else
    # shellcheck disable=SC2086
    timeout 10 "$DIALOG" $args >/dev/null 2>&1
  fi
  status=$?
  [ "$status" = 2 ] || fail "'$args' ended with $status, not 2"
done
rm "$TMP/saver/Second.002"

# 3c. Started in a folder without a saver, it opens the one saver installed
# in the saver home.
mkdir -p "$XDG_DATA_HOME/imagesaver"
ln -s "$TMP/saver" "$XDG_DATA_HOME/imagesaver/Sunset"
(cd "$TMP/empty" && start_dialog && keys alt+c && wait_closed "Cancel from the saver home") ||
  exit 1
rm "$XDG_DATA_HOME/imagesaver/Sunset"

# 4. A read-only settings file: OK says so in a message box, then closes
# the dialog and writes nothing.
chmod a-w "$ini"
start_dialog "$ini"
keys Tab Tab
xdotool type --delay 120 42
keys alt+o
BOX=$(wait_for_window '^Settings not saved$' 15) || fail "OK on a read-only file: no message box"
xdotool windowfocus --sync "$BOX" >/dev/null 2>&1
keys Return
wait_closed "OK on a read-only file"
cmp -s "$TMP/before" "$ini" || fail "a read-only settings file was changed"
chmod u+w "$ini"

# 5. Links: the web address line (a "file:" address here) is before the
# tabs in the focus order, the author's mail link before it.
write_settings "$ini" "file:///bin/sh"
cp "$ini" "$TMP/before"
start_dialog "$ini"
keys shift+Tab Return
sleep 1
[ -e "$TMP/xdg-open.log" ] && fail "a file: link started xdg-open: $(cat "$TMP/xdg-open.log")"
keys shift+Tab Return
for i in $(seq 1 50); do
  [ -s "$TMP/xdg-open.log" ] && break
  sleep 0.1
done
[ "$(cat "$TMP/xdg-open.log" 2>/dev/null)" = "1:mailto:ann@example.com" ] ||
  fail "the mail link gave: $(cat "$TMP/xdg-open.log" 2>/dev/null)"
keys alt+c
wait_closed "Cancel after links"
cmp -s "$TMP/before" "$ini" || fail "link clicks changed the settings file"

# 6. The Readme page shows readme.txt from the saver's own folder, which
# is its support folder on Linux: two texts give two pictures of the page
# (End on the tabs opens the last one, the Pictures page, and Left the one
# before it, the Readme page), the same text the same picture.
readme_shot() {
  printf '%s\r\n' "$1" >"$TMP/saver/readme.txt"
  start_dialog "$ini"
  keys End Left
  settled_shot "$TMP/readme.png" || fail "no settled picture of the Readme page"
  keys alt+c
  wait_closed "Cancel on the Readme page"
}
readme_shot "Sunset pictures, taken on the coast."
first=$SHOT
readme_shot "Sunset pictures, taken on the coast."
[ "$SHOT" = "$first" ] || fail "the same read-me gave two pictures of the page"
readme_shot "Another read-me, with more words in it than the first."
[ "$SHOT" != "$first" ] || fail "the Readme page does not show readme.txt from the saver's folder"
rm "$TMP/saver/readme.txt"

# 7. Text in each encoding the engine reads: the Readme page (with the
# header's title and author above it) looks the same for the settings
# file and read-me in UTF-8, in UTF-8 with a byte-order mark and in
# Windows-1252, and differs from the same words without their accents
# (so the accented letters are drawn, not dropped).
mkdir -p "$TMP/enc"
encoding_shot() {
  local label=$1 settings=$2 readme=$3
  printf '%s' "$settings" >"$TMP/enc/Enc.002"
  printf '%s' "$readme" >"$TMP/enc/readme.txt"
  : >"$TMP/dialog.log"
  start_dialog "$TMP/enc/Enc.002"
  keys End Left
  settled_shot "$TMP/enc.png" || fail "$label: no settled picture of the Readme page"
  keys alt+c
  wait_closed "Cancel ($label)"
  grep -q "Invalid UTF-8" "$TMP/dialog.log" && fail "$label: GTK was handed text that is not UTF-8"
}
settings=$'[Set]\r\nScrName=Café Holiday\r\nAuthor=Zoë Martín\r\n[Pictures]\r\nsunset.jpg=1\r\n'
readme=$'Crème brûlée at the café.\r\n'
encoding_shot "UTF-8" "$settings" "$readme"
utf8=$SHOT
encoding_shot "UTF-8 with a byte-order mark" $'\xEF\xBB\xBF'"$settings" $'\xEF\xBB\xBF'"$readme"
[ "$SHOT" = "$utf8" ] || fail "UTF-8 with a byte-order mark shows other text than UTF-8"
encoding_shot "Windows-1252" "$(printf '%s' "$settings" | iconv -f UTF-8 -t CP1252)" \
  "$(printf '%s' "$readme" | iconv -f UTF-8 -t CP1252)"
[ "$SHOT" = "$utf8" ] || fail "Windows-1252 shows other text than UTF-8"
encoding_shot "ASCII" "$(printf '%s' "$settings" | iconv -f UTF-8 -t ASCII//TRANSLIT)" \
  "$(printf '%s' "$readme" | iconv -f UTF-8 -t ASCII//TRANSLIT)"
[ "$SHOT" != "$utf8" ] || fail "the accented letters are not drawn"
# 8. The Pictures page lists [Pictures]; a folder chosen in the file
# chooser is added, the selected item removed, and OK writes the list into
# [Pictures] with every other line of the file as it was. Cancel after the
# same changes writes nothing.
pictures_edit() {
  start_dialog "$ini"
  keys End Tab
  settled_shot "$TMP/settle.png" || fail "the Pictures page never settled"
  # The list has the focus: select its first row (sunset.jpg), remove it.
  keys space alt+r
  keys alt+f
  CHOOSER=$(wait_for_window '^Add a Folder of Pictures$' 15) || fail "no folder chooser"
  xdotool windowfocus --sync "$CHOOSER" >/dev/null 2>&1
  settled_shot "$TMP/settle.png" "$CHOOSER" || fail "the folder chooser never settled"
  # A "/" typed into the chooser opens its location entry with the "/" in
  # it; on a busy machine a letter typed right after it was lost, so the
  # rest of the path is typed once the entry is drawn.
  xdotool type "/"
  settled_shot "$TMP/settle.png" "$CHOOSER" || fail "the location entry never settled"
  xdotool type --delay 60 "${TMP#/}/photos/"
  sleep 0.5
  keys alt+a
  for i in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Add a Folder of Pictures$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  xdotool windowfocus --sync "$WIN" >/dev/null 2>&1
  sleep 0.3
  if [ -n "$SCREENSHOT" ] && [ "$1" = alt+o ]; then
    import -window "$WIN" "$TMP/pictures.png" &&
      convert "$TMP/pictures.png" +dither -colors 255 "PNG8:${SCREENSHOT%.png}-pictures.png"
  fi
  keys "$1"
  wait_closed "Pictures page, $1"
}
mkdir -p "$TMP/photos"
write_settings "$ini" "http://pictures.example.com/"
cp "$ini" "$TMP/before"
pictures_edit alt+c
cmp -s "$TMP/before" "$ini" || fail "Cancel on the Pictures page changed the settings file"
pictures_edit alt+o
tr -d '\r' <"$ini" | sed -n '/^\[Pictures\]$/,/^\[/p' >"$TMP/pictures"
printf '%s\n' '[Pictures]' "$TMP/photos/=1" '[Extra]' | cmp -s - "$TMP/pictures" ||
  fail "OK wrote this [Pictures]: $(cat "$TMP/pictures")"
while IFS= read -r line; do
  [ "$line" = "sunset.jpg=1"$'\r' ] && continue
  grep -qxF -- "$line" "$ini" || fail "the Pictures page lost or changed the line: $line"
done <"$TMP/before"

echo "PASS"
