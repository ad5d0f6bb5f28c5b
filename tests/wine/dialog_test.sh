#!/usr/bin/env bash
# The settings dialog of ImageSaver.scr under Wine, 32- and 64-bit, driven
# with real mouse and key input (xdotool) on a private display:
#
# - it opens at the centre of the desktop, 442 x 342, with the controls of
#   each page at their places (read back from the windows themselves by
#   window_probe.exe) and each page looking like its stored picture in
#   docs/dialog/ (docs/settings-dialog.md shows the same pictures);
# - OK after typing 0 in the interval box and 9 in the speed box, choosing
#   "Original Size", unticking the music box and ticking "Mouse Move Event"
#   ends the process and leaves the file with exactly those keys changed
#   (interval 1 and speed 5: the boxes' bounds), every other key and
#   section as it was;
# - dragging the picture moves the window; a click on a link the dialog
#   refuses (a program path) starts no process, while a mail link reaches
#   the registered handler; Cancel ends the process and leaves the file
#   byte-identical;
# - with a read-only settings file OK (Enter, the default button; Esc does
#   nothing) still closes the dialog, silently, and the file stays
#   byte-identical.
#
# ORBEL_UPDATE_DIALOG_PICTURES=1 stores the 32-bit run's pictures as the
# new references instead of comparing (after a deliberate change of look).
. "$(dirname "$0")/lib.sh"
wine_setup

SOURCE_DIR="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
REF_DIR="$SOURCE_DIR/docs/dialog"
TITLE="Image Saver Setting"
# The stored pictures were taken from this same test on this display, so
# a correct dialog matches them nearly pixel for pixel. The allowance (at
# most 0.5 % of the window's 151,164 pixels may differ by more than 5 %)
# absorbs anti-aliased text edges should the font rasteriser round
# differently; a control missing, moved or drawn in other colours, or a
# page not drawn, differs in far more pixels.
MAX_DIFF=755

HANDLED="$WINE_TMP/opened.txt"
PROBE_OUT="$WINE_TMP/probe.txt"

# Registers record_open.exe as the handler of web and mail addresses in
# both registry views, so a link the dialog opens leaves a line in
# $HANDLED instead of starting a browser.
register_handlers() {
  local record="$1" scheme view
  local command="\"$(winepath -w "$record")\" \"$(winepath -w "$HANDLED")\" \"%1\""
  for scheme in http https mailto; do
    for view in 32 64; do
      timeout 60 wine reg add "HKCR\\$scheme\\shell\\open\\command" /ve /d "$command" /f \
        /reg:$view >/dev/null 2>&1 || fail "could not register the $scheme handler"
    done
  done
}

# write_settings FILE WEBSITE: every key the dialog writes, with values
# that read back as written, plus sections the dialog must leave alone.
write_settings() {
  local file="$1" website="$2"
  {
    printf '[Pictures]\r\nsunset.jpg=1\r\n[Music]\r\ntheme.mp3=1\r\n'
    printf '[Transitions]\r\n3=0\r\n'
    printf '[Set]\r\n'
    printf '%s\r\n' ImageSize=0 RandomImage=1 AllowReverseTransition=0 ClearOldImage=1 \
      PlayMusic=1 RandomMusic=0 LoopMusic=1 ImageInterval=7 BackgroundColor=1193046 \
      EffectSpeed2=2 'PicturePath=C:\Pictures' MusicPath=
    printf '[Caption]\r\n'
    printf '%s\r\n' ForceHide=0 Position=3 X=10 Y=12 'FontName=MS Sans Serif' FontSize=9 \
      FontColor=16777215 FontBold=1 FontItalic=0 FontUnderline=0 FontStrikeout=0
    printf '[captions]\r\nsunset.jpg=Evening\r\n'
  } >"$file"
  # The rest of [Set] goes into the first [Set] section, as the authoring
  # tool writes it: a second section of that name would be ignored.
  python3 - "$file" "$website" <<'EOF'
import sys
path, website = sys.argv[1], sys.argv[2]
more = ["MouseMove=0", "MousePress=1", "KeyboardPress=1", "ShowCursor=0", "OnlyEscKeyExit=0",
        "FlashRandom=0", "FlashMute=0", "FlashSize=0", "FlashQuality=1", "FlashColor=0",
        "FlashStopTime=10", "FlashDownloadTime=20", "VideoRandom=0", "VideoMute=0",
        "VideoSize=0", "VideoDownloadTime=20", "VideoShowStatus=1", "VideoPreview=0",
        "FlashPreview=1", "WebRandom=1", "WebImage=1", "WebSound=1", "WebVideo=1",
        "WebScript=1", "WebActiveX=1", "WebOffline=0", "WebHideScrollBar=1", "WebFlatBorder=1",
        "WebStopPopup=1", "WebInterval=10", "WebMaxInterval=15", "WebShowStatus=1",
        "RandomPosition=0", "ScrName=Sunset Dreams", "BuildName=", "BuildAuthor=",
        "BuildWebsite=", "BuildEmail=", "IconFile=", "ImageEncrypt=0", "HideOrbelText=0",
        "Build_NotCreateIcons=0", "Build_DisableSetupPrompt=0", "Build_AddPassword=0",
        "NoUserSetting=0", "Back_Mode_UseColor=1", "Back_Image_UseTiled=1",
        "Back_Image_Filename=C:\\back.jpg", "Back_Image_Path=C:\\SunsetHome\\background\\",
        "MediaPlayerMp3=0", "TransparentMode=0", "TransparentModeColor=0", "ShowSplash=0",
        "SplashImage=", "Author=Jane Doe", "Website=" + website, "ScrEmail=jane@example.com"]
text = open(path, "rb").read().decode("latin-1")
text = text.replace("MusicPath=\r\n", "MusicPath=\r\n" + "".join(m + "\r\n" for m in more), 1)
open(path, "wb").write(text.encode("latin-1"))
EOF
}

# check_settings BEFORE AFTER KEY=VALUE...: AFTER holds BEFORE's sections
# unchanged, and in [Set] and [Caption] the same keys with the same values
# except the given [Set] keys.
check_settings() {
  python3 - "$@" <<'EOF'
import sys
def parse(path):
    sections, current = {}, None
    for raw in open(path, "rb").read().decode("latin-1").splitlines():
        line = raw.strip()
        if not line:
            continue
        if line.startswith("["):
            current = line[1:line.index("]")].lower()
            sections.setdefault(current, [])
            continue
        key, _, value = line.partition("=")
        sections[current].append((key.strip().lower(), value.strip()))
    return sections
before, after = parse(sys.argv[1]), parse(sys.argv[2])
changes = {k.lower(): v for k, v in (a.split("=", 1) for a in sys.argv[3:])}
problems = []
for section in sorted(set(before) | set(after)):
    b, a = before.get(section, []), after.get(section, [])
    if section not in ("set", "caption"):
        if b != a:
            problems.append(f"[{section}] changed: {b} -> {a}")
        continue
    b, a = dict(b), dict(a)
    for key in sorted(set(b) | set(a)):
        want = changes.get(key, b.get(key)) if section == "set" else b.get(key)
        if a.get(key) != want:
            problems.append(f"[{section}] {key}: {b.get(key)!r} -> {a.get(key)!r}, expected {want!r}")
print("\n".join(problems))
sys.exit(1 if problems else 0)
EOF
}

probe() {
  wine_run 30 "$PROBE" "$TITLE" 2>/dev/null | tr -d '\r' >"$PROBE_OUT"
  [ -s "$PROBE_OUT" ] || fail "$LABEL: window_probe found no dialog"
}

# field_of CLASS TEXT N: field N of the first window of that class and text.
# (Class and text go through the environment: awk would read escapes in
# a path's backslashes.)
field_of() {
  C="$1" T="$2" awk -F'|' -v n="$3" '$1 == ENVIRON["C"] && $2 == ENVIRON["T"] { print $n; exit }' \
    "$PROBE_OUT"
}

# expect_place CLASS TEXT RECT: the window's place in its parent; RECT is
# left,top,width,height or left,top.
expect_place() {
  local got
  got=$(field_of "$1" "$2" 3)
  [ -n "$got" ] || fail "$LABEL: no $1 \"$2\" in the dialog"
  case "$3" in
    *,*,*,*) [ "$got" = "$3" ] ;;
    *) [ "${got%,*,*}" = "$3" ] ;;
  esac || fail "$LABEL: $1 \"$2\" is at $got, expected $3"
}

# click_window CLASS TEXT [RECT]: clicks the middle of the window (the
# first of that class and text, or the one at RECT in its parent).
click_window() {
  local line
  line=$(C="$1" T="$2" R="${3:-}" awk -F'|' '$1 == ENVIRON["C"] && $2 == ENVIRON["T"] &&
    (ENVIRON["R"] == "" || $3 == ENVIRON["R"]) { print $3 "|" $8; exit }' "$PROBE_OUT")
  [ -n "$line" ] || fail "$LABEL: nothing to click: $1 \"$2\" ${3:-}"
  local w h x y
  IFS=, read -r _ _ w h <<<"${line%|*}"
  IFS=, read -r x y <<<"${line#*|}"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  sleep 0.5
}

# type_into_spin RECT TEXT: replaces the text of the spin edit at RECT.
type_into_spin() {
  click_window OrbelFlatSpinEdit "" "$1"
  xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 50 "$2"
  sleep 0.3
}

# show_page N: the Nth page (0 Options, 1 Exit Conditions, 2 Readme), with
# the keyboard: a click on the first tab, then the right arrow key.
show_page() {
  local x y
  IFS=, read -r x y <<<"$(field_of SysTabControl32 "" 8)"
  xdotool mousemove $((x + 20)) $((y + 10)) click 1
  local i
  for ((i = 0; i < $1; i++)); do xdotool key Right; done
  sleep 0.5
}

# compare_page NAME: the dialog's window on the screen against the stored
# picture docs/dialog/NAME.png.
compare_page() {
  local name="$1" window got diff x y w h
  window=$(field_of OrbelConfigForm "$TITLE" 3)
  IFS=, read -r x y w h <<<"$window"
  # Time for Wine to finish repainting on a busy machine.
  sleep 1
  shot "$WINE_TMP/screen.png"
  got="$WINE_TMP/$LABEL-$name.png"
  convert "$WINE_TMP/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$got"
  if [ "${ORBEL_UPDATE_DIALOG_PICTURES:-}" = 1 ]; then
    [ "$LABEL" = win32 ] && mkdir -p "$REF_DIR" && cp "$got" "$REF_DIR/$name.png"
    return
  fi
  [ -f "$REF_DIR/$name.png" ] || fail "$LABEL: no stored picture $REF_DIR/$name.png"
  diff=$(compare -metric AE -fuzz 5% "$REF_DIR/$name.png" "$got" null: 2>&1 >/dev/null |
    cut -d' ' -f1)
  case "$diff" in '' | *[!0-9.e+]*) fail "$LABEL: $name page: compare failed: $diff" ;; esac
  [ "${diff%.*}" -le "$MAX_DIFF" ] ||
    fail "$LABEL: $name page differs from its stored picture in $diff pixels (kept: $got)"
}

# start_dialog: starts the saver in settings mode and waits for its window.
start_dialog() {
  dialog_start "$LABEL" "$SAVER" Sunset
  sleep 1
  probe
}

# wait_for_end SECONDS: the saver's process ends, with exit code 0.
wait_for_end() {
  local i
  for i in $(seq 1 $(($1 * 5))); do
    kill -0 "$DIALOG_PID" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$DIALOG_PID" 2>/dev/null && fail "$LABEL: the saver did not end when the dialog closed"
  wait "$DIALOG_PID"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$LABEL: the saver ended with code $rc"
  [ -z "$(xdotool search --onlyvisible --name '.' 2>/dev/null)" ] ||
    fail "$LABEL: a window is left on the display"
}

# Windows programs of this test's Wine prefix, one pid per line (the
# shell's own helpers share the prefix's environment but run no .exe).
prefix_processes() {
  local pid
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    { tr '\0' '\n' <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qiE '\.(exe|scr)( |$)' &&
      echo "$pid"; } 2>/dev/null
  done | sort
}

run_arch() {
  local dir="$1"
  LABEL="$2"
  local scr="$dir/src/app/ImageSaver.scr"
  PROBE="$dir/tests/win32/window_probe.exe"
  local record="$dir/tests/win32/record_open.exe"
  for f in "$scr" "$PROBE" "$record"; do [ -f "$f" ] || fail "$LABEL: $f not built"; done
  register_handlers "$record"
  local home="$WINEPREFIX/drive_c/SunsetHome"
  mkdir -p "$home"
  printf 'Sunset Dreams\r\n\r\nPictures of evenings by the sea.\r\nPress OK to keep your choices.\r\n' \
    >"$home/readme.txt"
  timeout 60 wine reg add 'HKLM\Software\Marvane\Sunset' /ve /d 'C:\SunsetHome' /f /reg:32 \
    >/dev/null 2>&1 || fail "$LABEL: could not set the support folder"
  SAVER="$WINE_TMP/$LABEL"
  mkdir -p "$SAVER"
  cp "$scr" "$SAVER/Sunset.scr"
  : >"$SAVER/sunset.jpg"
  : >"$SAVER/theme.mp3"
  local ini="$SAVER/Sunset.002" before="$WINE_TMP/$LABEL-before.002"

  # 1. Places, pictures, and OK after edits.
  write_settings "$ini" "http://www.example.com/sunset"
  cp "$ini" "$before"
  start_dialog
  local screen_w screen_h
  read -r screen_w screen_h <<<"$(xdotool getdisplaygeometry)"
  expect_place OrbelConfigForm "$TITLE" "$(((screen_w - 442) / 2)),$(((screen_h - 342) / 2)),442,342"
  expect_place Button "&OK" 265,305,73,25
  expect_place Button "&Cancel" 349,305,73,25
  expect_place SysTabControl32 "" 29,95,397,201
  expect_place OrbelLabel "Orbel Image Screensaver Properties" 44,8
  expect_place OrbelLabel "Sunset Dreams" 40,36
  expect_place OrbelLabel "Jane Doe" 272,48,144,13
  # The address is shown without its "http://".
  expect_place OrbelLabel "www.example.com/sunset" 140,63,276,13
  expect_place OrbelLabel "- Powered by" 33,308
  expect_place OrbelFlatGroupBox "Transition Setting" 14,15,223,102
  expect_place OrbelFlatGroupBox "Image Sequence" 252,15,121,74
  expect_place OrbelFlatGroupBox "Image Size" 252,79,121,80
  expect_place Button "Original Size" 8,38
  expect_place Button "Play background music" 24,126
  expect_place Button "Show Image Caption" 24,146
  expect_place ComboBox "\$00123456" 128,19
  expect_place OrbelFlatGroupBox "Saver Exit Conditions" 18,11,255,96
  expect_place Button "Keyboard Button Press" 20,69
  expect_place Button "Show mouse cursor && Ignore mouse events" 30,115
  expect_place Button "Exit only when press ESC key " 30,136
  # The read-me fills its page and holds the file's text.
  local memo page
  memo=$(awk -F'|' '$1 == "Edit" && $6 == "OrbelPanel" { print $2 "|" $3 }' "$PROBE_OUT")
  page=$(awk -F'|' '$1 == "OrbelPanel" { print $3; exit }' "$PROBE_OUT")
  [ "${memo#*|}" = "0,0,${page#*,*,}" ] || fail "$LABEL: the read-me box ($memo) does not fill its page ($page)"
  case "$memo" in *"Pictures of evenings by the sea."*) ;; *) fail "$LABEL: read-me text missing: $memo" ;; esac

  compare_page options
  type_into_spin 140,46,57,21 0
  type_into_spin 140,72,57,21 9
  click_window Button "Original Size"
  click_window Button "Play background music"
  show_page 1
  compare_page exit
  click_window Button "Mouse Move Event"
  show_page 2
  compare_page readme
  click_window Button "&OK"
  wait_for_end 20
  check_settings "$before" "$ini" ImageInterval=1 EffectSpeed2=5 ImageSize=1 PlayMusic=0 \
    MouseMove=1 || fail "$LABEL: OK wrote other values than expected"

  # 2. Links, dragging and Cancel.
  write_settings "$ini" 'C:\windows\notepad.exe'
  cp "$ini" "$before"
  rm -f "$HANDLED"
  start_dialog
  local earlier later
  earlier=$(prefix_processes)
  click_window OrbelLabel 'C:\windows\notepad.exe'
  sleep 3
  later=$(prefix_processes)
  local started
  started=$(comm -13 <(echo "$earlier") <(echo "$later"))
  [ -z "$started" ] || fail "$LABEL: a click on a program path started: $(for p in $started; do { tr '\0' ' ' <"/proc/$p/cmdline"; } 2>/dev/null; echo; done)"
  [ ! -e "$HANDLED" ] || fail "$LABEL: a program path reached the shell: $(cat "$HANDLED")"
  # The same click on the author's mail link does reach the handler.
  click_window OrbelLabel "Jane Doe"
  local i
  for i in $(seq 1 50); do [ -s "$HANDLED" ] && break; sleep 0.2; done
  grep -qx 'mailto:jane@example.com' "$HANDLED" 2>/dev/null ||
    fail "$LABEL: the mail link did not open mailto:jane@example.com ($(cat "$HANDLED" 2>/dev/null))"

  local x y
  IFS=, read -r x y _ _ <<<"$(field_of OrbelConfigForm "$TITLE" 3)"
  # The left band of the picture, covered by no control.
  xdotool mousemove $((x + 8)) $((y + 200)) mousedown 1
  xdotool mousemove $((x + 38)) $((y + 220))
  xdotool mousemove $((x + 68)) $((y + 240)) mouseup 1
  sleep 0.5
  probe
  expect_place OrbelConfigForm "$TITLE" "$((x + 60)),$((y + 40)),442,342"
  type_into_spin 140,46,57,21 42
  click_window Button "&Cancel"
  wait_for_end 20
  cmp -s "$before" "$ini" || fail "$LABEL: Cancel changed the settings file"

  # 3. A read-only settings file: OK closes the dialog, silently, and the
  # file stays as it was.
  write_settings "$ini" "http://www.example.com/sunset"
  cp "$ini" "$before"
  chmod a-w "$ini"
  start_dialog
  type_into_spin 140,72,57,21 4
  click_window Button "Original Size"
  # Esc is bound to nothing; Enter presses the default button, OK.
  xdotool key Escape
  sleep 1
  kill -0 "$DIALOG_PID" 2>/dev/null && wait_for_window "^$TITLE\$" 5 >/dev/null ||
    fail "$LABEL: Esc closed the dialog"
  xdotool key Return
  wait_for_end 20
  chmod u+w "$ini"
  cmp -s "$before" "$ini" || fail "$LABEL: OK changed a read-only settings file"
  echo "$LABEL: ok"
}

for_each_windows_build run_arch
