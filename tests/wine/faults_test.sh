#!/usr/bin/env bash
# Things going wrong around a running saver, under Wine, 32- and 64-bit.
# Each row starts a saver, does the harm while it runs, and expects the
# outcome the saver promises: the show goes on (its process and its
# "Screen Show" window are there), later pictures still show, nothing
# crashes (no Wine crash dialog, no winedbg), no message box appears, and
# where the saver ends (a key, or OK in the dialog) it ends with code 0.
#
#   picture-deleted    a listed picture is deleted mid-show: the others
#                      keep coming
#   picture-garbage    a listed picture is overwritten with random bytes:
#                      the others keep coming
#   folder-gone        the whole picture folder is removed mid-show
#   music-deleted      the MP3 is deleted while it plays, then the WAV
#                      that follows it while that plays
#   mpegdll-missing    an MP3 to play and no mpegdll.dll anywhere
#   mpegdll-no-seek    an mpegdll.dll with 18 of the 19 exports: loaded and
#                      refused before anything in it is called
#   mpegdll-init-fails an mpegdll.dll whose init fails: nothing is called
#                      after init and LastError
#   password-*         "ScreenSaveUsePassword" set with no PASSWORD.CPL
#                      (a key ends the show), and set to values that are
#                      not numbers with a refusing PASSWORD.CPL in place
#                      (only a number, or text holding one, other than 0
#                      asks; the rest end on a key)
#   dialog-*           the settings file made read-only, deleted, held
#                      open by another program sharing nothing, or locked
#                      by one (LockFileEx over its bytes) while the dialog
#                      is open, then OK: the old file whole (byte-identical
#                      where it stays), or a new whole one written
. "$(dirname "$0")/lib.sh"

src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"

# The music rows need a sound device: a private PulseAudio server with a
# null sink, whose sink inputs show what plays.
pulse_start
wine_setup 640x480
trap 'pulse_stop; wine_cleanup' EXIT
xdotool mousemove 0 0 >/dev/null 2>&1 || true

# Fixtures: three pictures of one colour each, as large as the screen, so
# the middle pixel tells which one shows; an MP3 and a WAV of 3 s.
FIX="$WINE_TMP/fixtures"
mkdir -p "$FIX"
for c in red lime blue; do convert -size 640x480 "xc:$c" "BMP3:$FIX/$c.bmp"; done
sox -n -r 44100 -c 2 -b 16 "$FIX/a.wav" synth 3.0 sine 440 vol 0.3
lame --quiet -b 128 "$FIX/a.wav" "$FIX/a.mp3"
sox -n -r 22050 -c 1 -b 16 "$FIX/b.wav" synth 3.0 sine 880 vol 0.3
declare -A COLOUR_OF=([255,0,0]=red [0,255,0]=lime [0,0,255]=blue)

FAKE_LOG="$WINE_TMP/mpegdll.log"
ORBEL_TEST_MPEGDLL_LOG=$(winepath -w "$FAKE_LOG" 2>/dev/null)
PWD_ANSWER="$WINE_TMP/password.answer"
ORBEL_TEST_PASSWORD=$(winepath -w "$PWD_ANSWER" 2>/dev/null)
export ORBEL_TEST_MPEGDLL_LOG ORBEL_TEST_PASSWORD
echo refuse >"$PWD_ANSWER"

# ---- checks -------------------------------------------------------------

# show_goes_on ROW: the saver's process and its window are there, alone.
show_goes_on() {
  kill -0 "$SAVER_PID" 2>/dev/null || fail "$1: the saver ended"
  xdotool search --onlyvisible --name '^Screen Show$' >/dev/null 2>&1 ||
    fail "$1: the show's window went away"
  no_other_window "$1" '^Screen Show$'
}

# ends_on_key ROW: a key ends the show, with code 0 and nothing left.
ends_on_key() {
  xdotool key x
  ended_within "$SAVER_PID" 10 || { saver_stop "$SAVER_PID"; fail "$1: a key did not end the show"; }
  [ "$ENDED_CODE" -eq 0 ] || fail "$1: the saver ended with code $ENDED_CODE"
  no_other_window "$1" ''
}

# colours_seen SECONDS: the picture colours the middle of the screen showed
# while the show ran for SECONDS, one word each, sorted.
colours_seen() {
  local until=$((SECONDS + $1)) rgb seen=""
  while [ "$SECONDS" -lt "$until" ]; do
    rgb=$(import -display "$DISPLAY" -window root -crop 1x1+320+240 -depth 8 rgb:- 2>/dev/null |
      od -An -tu1 | awk '{ print $1 "," $2 "," $3 }')
    [ -n "${COLOUR_OF[$rgb]:-}" ] && seen+="${COLOUR_OF[$rgb]}"$'\n'
    sleep 0.2
  done
  printf '%s' "$seen" | sort -u | tr '\n' ' '
}

# wait_for_colour COLOUR SECONDS
wait_for_colour() {
  local until=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$until" ]; do
    case " $(colours_seen 1) " in *" $1 "*) return 0 ;; esac
  done
  return 1
}

# playing: something plays into the sink.
playing() { [ -n "$(pactl list short sink-inputs 2>/dev/null)" ]; }
# streams: the numbers of the sound server's streams now playing, one a line.
streams() { pactl list short sink-inputs 2>/dev/null | cut -f1; }
# playing_other THESE: a stream plays whose number is not in THESE.
playing_other() { streams | grep -qvxF -e "${1:-none}"; }
# playing_any THESE: a stream of THESE still plays; ended THESE: none does.
playing_any() { [ -n "$1" ] && streams | grep -qxF -e "$1"; }
ended() { ! playing_any "$1"; }

# wait_until SECONDS COMMAND...: COMMAND succeeds within SECONDS.
wait_until() {
  local until=$((SECONDS + $1))
  shift
  while [ "$SECONDS" -lt "$until" ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# ---- the rows -----------------------------------------------------------

# saver ROW DIR [SET-LINES] [PICTURES] [MUSIC]: a saver folder for a row,
# in ROW_FOLDER; pictures and music are list entries separated by blanks.
saver() {
  local row="$1" dir="$2" set="${3:-}" pictures="${4-red.bmp lime.bmp blue.bmp}" music="${5:-}" p
  ROW_FOLDER="$WINE_TMP/$LABEL/$row"
  saver_copy "$dir" "$ROW_FOLDER" Faults
  cp "$FIX"/* "$ROW_FOLDER/"
  {
    printf '[Set]\r\n'
    [ -n "$set" ] && printf '%s\r\n' "${set//;/$'\r\n'}"
    printf 'ImageInterval=1\r\nEffectSpeed2=1\r\nRandomImage=0\r\nPlayMusic=1\r\nLoopMusic=1\r\n'
    printf '[Caption]\r\nPosition=0\r\n[Pictures]\r\n'
    for p in $pictures; do printf '%s=1\r\n' "$p"; done
    printf '[Music]\r\n'
    for p in $music; do printf '%s=1\r\n' "$p"; done
  } >"$ROW_FOLDER/Faults.002"
}

start_show() {
  SAVER_STDERR="$ROW_FOLDER/wine.log" saver_start "$ROW_FOLDER" Faults /s
  wait_for_window '^Screen Show$' 60 >/dev/null || fail "$1: no 'Screen Show' window"
}

# A listed picture spoiled by the command SPOIL while it shows: it stays
# on the screen until the next picture comes, and the show goes on.
picture_spoiled_row() {
  local row="$1" what="$3" seen
  saver "$row" "$2"
  start_show "$row"
  wait_for_colour lime 20 || fail "$row: the show never reached lime.bmp"
  $4 "$ROW_FOLDER/lime.bmp"
  wait_for_colour blue 10 || fail "$row: the show did not go on to blue.bmp"
  seen=$(colours_seen 6)
  [ "$seen" = "blue red " ] || fail "$row: after the $what the show showed: $seen"
  show_goes_on "$row"
  ends_on_key "$row"
}
overwrite_with_garbage() { head -c 70000 /dev/urandom >"$1"; }
row_picture_deleted() { picture_spoiled_row picture-deleted "$1" delete rm; }
row_picture_garbage() { picture_spoiled_row picture-garbage "$1" garbage overwrite_with_garbage; }

row_folder_gone() {
  saver folder-gone "$1" "" "pics\\red.bmp pics\\lime.bmp"
  mkdir "$ROW_FOLDER/pics" && mv "$ROW_FOLDER"/{red,lime}.bmp "$ROW_FOLDER/pics/"
  start_show folder-gone
  wait_for_colour lime 20 || fail "folder-gone: the show never reached pics\\lime.bmp"
  rm -rf "$ROW_FOLDER/pics"
  sleep 4
  show_goes_on folder-gone
  ends_on_key folder-gone
}

row_music_deleted() {
  saver music-deleted "$1" "" "red.bmp" "a.mp3 b.wav"
  cp "$1/mpegaudio/mpegdll.dll" "$ROW_FOLDER/"
  start_show music-deleted
  wait_until 20 playing || fail "music-deleted: a.mp3 never played"
  local mp3
  mp3=$(streams)
  sleep 1
  rm "$ROW_FOLDER/a.mp3"
  # The MP3 plays on to its end from the open file; then the WAV follows in
  # a stream of its own. The streams are told apart by their numbers: the
  # moment between the two tracks can be shorter than one look at the
  # server on a busy machine.
  playing_any "$mp3" || fail "music-deleted: the music stopped when a.mp3 was deleted"
  wait_until 6 ended "$mp3" || fail "music-deleted: a.mp3 never ended"
  wait_until 6 playing_other "$mp3" || fail "music-deleted: b.wav did not follow the deleted a.mp3"
  sleep 1
  rm "$ROW_FOLDER/b.wav"
  sleep 4
  show_goes_on music-deleted
  ends_on_key music-deleted
}

# mpegdll_row ROW DIR LIBRARY EXPECTED-LOG: the saver's MP3 music with
# LIBRARY as its mpegdll.dll (none when empty).
mpegdll_row() {
  local row="$1" dir="$2" library="$3" expected="$4"
  saver "$row" "$dir" "" "red.bmp" "a.mp3"
  [ -n "$library" ] && cp "$library" "$ROW_FOLDER/mpegdll.dll"
  : >"$FAKE_LOG"
  start_show "$row"
  sleep 3
  playing && fail "$row: music plays"
  show_goes_on "$row"
  ends_on_key "$row"
  local saw
  saw=$(tr -d '\r' <"$FAKE_LOG" | tr '\n' ' ')
  [ "$saw" = "$expected" ] || fail "$row: the library saw: $saw"
}

# password_row ROW DIR TYPE VALUE OUTCOME: ScreenSaveUsePassword of TYPE
# and VALUE; OUTCOME "ends" (a key ends the show) or "asks" (the refusing
# module keeps it running).
password_row() {
  local row="$1" dir="$2" type="$3" value="$4" outcome="$5"
  timeout 60 wine reg add 'HKLM\Control Panel\desktop' /v ScreenSaveUsePassword /t "$type" \
    /d "$value" /f >/dev/null 2>&1 || fail "$row: could not set ScreenSaveUsePassword"
  saver "$row" "$dir" "PlayMusic=0" "red.bmp"
  start_show "$row"
  sleep 2
  if [ "$outcome" = asks ]; then
    xdotool key x
    sleep 2
    show_goes_on "$row"
    saver_stop "$SAVER_PID"
  else
    ends_on_key "$row"
  fi
}

# dialog_row ROW DIR HARM: the dialog opens, HARM is done to the settings
# file, then OK (Enter, the default button).
dialog_row() {
  local row="$1" dir="$2" harm="$3"
  saver "$row" "$dir"
  local ini="$ROW_FOLDER/Faults.002" before="$WINE_TMP/$LABEL-$row.002"
  cp "$ini" "$before"
  dialog_start "$row" "$ROW_FOLDER" Faults
  local pid=$DIALOG_PID id=$DIALOG_WINDOW
  sleep 1
  local holder="" held="$WINE_TMP/$LABEL-$row.held"
  case "$harm" in
    read-only) chmod a-w "$ini" ;;
    deleted) rm "$ini" ;;
    share-none | lock)
      wine "$dir/tests/win32/hold_file.exe" "$(winepath -w "$ini")" "$harm" 60 >"$held" 2>/dev/null &
      holder=$!
      wait_until 30 grep -qs held "$held" || fail "$row: hold_file could not hold the settings file" ;;
  esac
  # The keyboard's focus on the dialog, as a click on it gives (there is no
  # window manager to activate it, and the pointer is outside it).
  xdotool windowfocus --sync "$id" >/dev/null 2>&1 || true
  xdotool key Return
  ended_within "$pid" 20 || { saver_stop "$pid"; fail "$row: OK did not close the dialog"; }
  [ "$ENDED_CODE" -eq 0 ] || fail "$row: the saver ended with code $ENDED_CODE"
  no_other_window "$row" ''
  [ -n "$holder" ] && saver_stop "$holder"
  case "$harm" in
    share-none | lock)
      cmp -s "$before" "$ini" || fail "$row: OK changed the held settings file"
      ls "$ROW_FOLDER" | grep -qvE '^(Faults\.(scr|002)|wine\.log|a\.mp3|a\.wav|b\.wav|red\.bmp|lime\.bmp|blue\.bmp)$' &&
        fail "$row: files left beside the saver: $(ls "$ROW_FOLDER")" ;;
    read-only)
      chmod u+w "$ini"
      cmp -s "$before" "$ini" || fail "$row: OK changed the read-only settings file" ;;
    deleted)
      # Either nothing was written or a whole new file of the dialog's
      # values (the lists went with the deleted file), which a saver reads.
      if [ -e "$ini" ]; then
        tr -d '\r' <"$ini" | grep -qvE '^(\[[A-Za-z]+\]|[A-Za-z_0-9]+=.*)$' &&
          fail "$row: OK wrote a broken settings file: $(head -c 300 "$ini")"
        grep -q '^ImageInterval=1' "$ini" && grep -q '^EffectSpeed2=1' "$ini" &&
          grep -q '^OnlyEscKeyExit=0' "$ini" ||
          fail "$row: OK wrote a settings file without the dialog's values"
        saver_start "$ROW_FOLDER" Faults /s
        wait_for_window '^Screen Show$' 60 >/dev/null || fail "$row: no show from the new file"
        sleep 2
        show_goes_on "$row"
        ends_on_key "$row"
      fi
      ls "$ROW_FOLDER" | grep -qvE '^(Faults\.(scr|002)|wine\.log|a\.mp3|a\.wav|b\.wav|red\.bmp|lime\.bmp|blue\.bmp)$' &&
        fail "$row: files left beside the saver: $(ls "$ROW_FOLDER")" ;;
  esac
}

# row NAME COMMAND...: runs one row, or skips it when ORBEL_FAULT_ROWS
# (for runs by hand) names other rows.
row() {
  local name="$1"
  shift
  [ -n "${ORBEL_FAULT_ROWS:-}" ] && [[ " $ORBEL_FAULT_ROWS " != *" $name "* ]] && return 0
  "$@"
  echo "$LABEL $name: ok"
}

run_arch() {
  local dir="$1"
  LABEL="$2"
  local fakes="$dir/tests/win32" cpl="$dir/tests/win32/PASSWORD.CPL"
  for f in "$dir/mpegaudio/mpegdll.dll" "$fakes/fake_mpegdll_no_seek.dll" \
    "$fakes/fake_mpegdll_init_fails.dll" "$cpl" "$fakes/hold_file.exe"; do
    [ -f "$f" ] || fail "$LABEL: $f not built"
  done

  row picture-deleted row_picture_deleted "$dir"
  row picture-garbage row_picture_garbage "$dir"
  row folder-gone row_folder_gone "$dir"
  row music-deleted row_music_deleted "$dir"
  row mpegdll-missing mpegdll_row mpegdll-missing "$dir" "" ""
  row mpegdll-no-seek mpegdll_row mpegdll-no-seek "$dir" "$fakes/fake_mpegdll_no_seek.dll" "loaded "
  row mpegdll-init-fails mpegdll_row mpegdll-init-fails "$dir" "$fakes/fake_mpegdll_init_fails.dll" \
    "loaded init LastError "

  # 32-bit processes find the system folder's modules in syswow64.
  local sysdir=system32
  [ "$LABEL" = win32 ] && sysdir=syswow64
  rm -f "$WINEPREFIX/drive_c/windows/$sysdir/PASSWORD.CPL"
  row password-no-module password_row password-no-module "$dir" REG_DWORD 1 ends
  cp "$cpl" "$WINEPREFIX/drive_c/windows/$sysdir/PASSWORD.CPL"
  row password-number password_row password-number "$dir" REG_SZ 1 asks
  row password-text password_row password-text "$dir" REG_SZ yes ends
  row password-binary password_row password-binary "$dir" REG_BINARY 01 ends
  timeout 60 wine reg delete 'HKLM\Control Panel\desktop' /v ScreenSaveUsePassword /f \
    >/dev/null 2>&1 || true
  rm -f "$WINEPREFIX/drive_c/windows/$sysdir/PASSWORD.CPL"

  row dialog-read-only dialog_row dialog-read-only "$dir" read-only
  row dialog-deleted dialog_row dialog-deleted "$dir" deleted
  row dialog-share-none dialog_row dialog-share-none "$dir" share-none
  row dialog-lock dialog_row dialog-lock "$dir" lock
  echo "$LABEL: ok"
}

for_each_windows_build run_arch
