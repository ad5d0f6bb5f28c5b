#!/usr/bin/env bash
# The settings dialog of ImageSaver.scr under Wine, 32- and 64-bit, shows
# the saver's title, author and read-me right in each encoding the engine
# reads its files in: UTF-8, UTF-8 with a byte-order mark and the ANSI code
# page (Windows-1252, Wine's for an English locale). The texts are read
# back from the dialog's own windows (window_probe.exe prints them as
# UTF-8); Cancel then ends the process.
. "$(dirname "$0")/lib.sh"
wine_setup

TITLE="Image Saver Setting"
PROBE_OUT="$WINE_TMP/probe.txt"
settings=$'[Set]\r\nScrName=Café Holiday\r\nAuthor=Zoë Martín\r\n[Pictures]\r\nsunset.jpg=1\r\n'
readme=$'Crème brûlée\r\nat the café.\r\n'

# has CLASS TEXT: the dialog holds a window of that class showing TEXT.
has() {
  C="$1" T="$2" awk -F'|' '$1 == ENVIRON["C"] && $2 == ENVIRON["T"] { found = 1 }
    END { exit !found }' "$PROBE_OUT" ||
    fail "$LABEL, $ENCODING: no $1 showing \"$2\"; the dialog shows: $(cut -d'|' -f1,2 "$PROBE_OUT" | tr '\n' ' ')"
}

# show ENCODING SETTINGS README: the dialog over files of those bytes.
show() {
  ENCODING=$1
  printf '%s' "$2" >"$SAVER/Enc.002"
  printf '%s' "$3" >"$HOME_DIR/readme.txt"
  dialog_start "$LABEL, $ENCODING" "$SAVER" Enc
  sleep 1
  wine_run 30 "$PROBE" "$TITLE" 2>/dev/null | tr -d '\r' >"$PROBE_OUT"
  [ -s "$PROBE_OUT" ] || fail "$LABEL, $ENCODING: window_probe found no dialog"
  has OrbelLabel "Café Holiday"
  has OrbelLabel "Zoë Martín"
  # The read-me's line break reads back as two spaces.
  has Edit "Crème brûlée  at the café."
  # Cancel: the middle of the button, on the screen.
  local line x y w h
  line=$(awk -F'|' '$1 == "Button" && $2 == "&Cancel" { print $3 "|" $8; exit }' "$PROBE_OUT")
  [ -n "$line" ] || fail "$LABEL, $ENCODING: no Cancel button"
  IFS=, read -r _ _ w h <<<"${line%|*}"
  IFS=, read -r x y <<<"${line#*|}"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  ended_within "$DIALOG_PID" 15 || fail "$LABEL, $ENCODING: Cancel did not end the saver"
  wait "$DIALOG_PID" 2>/dev/null
}

run_arch() {
  local dir="$1" view
  LABEL="$2"
  PROBE="$dir/tests/win32/window_probe.exe"
  [ -f "$PROBE" ] || fail "$LABEL: $PROBE not built"
  SAVER="$WINE_TMP/$LABEL"
  saver_copy "$dir" "$SAVER" Enc
  : >"$SAVER/sunset.jpg"
  # The read-me comes from the support folder the registry names.
  HOME_DIR="$WINEPREFIX/drive_c/EncHome"
  mkdir -p "$HOME_DIR"
  for view in 32 64; do
    timeout 60 wine reg add 'HKLM\Software\Marvane\Enc' /ve /d 'C:\EncHome' /f /reg:$view \
      >/dev/null 2>&1 || fail "$LABEL: could not set the support folder"
  done
  show "UTF-8" "$settings" "$readme"
  show "UTF-8 with a byte-order mark" $'\xEF\xBB\xBF'"$settings" $'\xEF\xBB\xBF'"$readme"
  show "Windows-1252" "$(printf '%s' "$settings" | iconv -f UTF-8 -t CP1252)" \
    "$(printf '%s' "$readme" | iconv -f UTF-8 -t CP1252)"
}

for_each_windows_build run_arch
echo "PASS"
