# The Windows installer orbeltool pack makes, under Wine: sourced by
# pack_install32_test.sh (the 32-bit engine in a 32-bit prefix) and
# pack_install64_test.sh (the 64-bit engine in a 64-bit prefix).
#
# The demo saver is packed and installed silently; its engine, settings and
# mpegdll.dll are in the system folder of the engine's machine (System32
# itself for the 64-bit engine, not the folder WoW64 gives 32-bit
# programs), its pictures, music, read-me and background picture in its
# support folder under Program Files, named in HKLM\Software\Marvane\Demo
# of the 32-bit registry view; the uninstaller is in the list of programs.
# The installed saver, started /s from the system folder, finds its first
# picture and its background in the support folder and shows them; its
# settings dialog opens. The silent uninstaller then leaves the prefix's
# files and registry as they were before the install. Run without /S, the
# installer asks whether to make the saver current, and its uninstall gives
# back the saver it replaced. The 64-bit engine's installer refuses 32-bit
# Windows.
#
# pack_install_run BITS (32 or 64)
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

pack_install_run() {
  local bits="$1" build label
  if [ "$bits" = 32 ]; then
    build="${ORBEL_WIN32_DIR:-}" label=win32
    export WINEARCH=win32
  else
    build="${ORBEL_WIN64_DIR:-}" label=win64
    export WINEARCH=win64
  fi
  [ -n "$build" ] || fail "no $label build folder (ORBEL_WIN${bits}_DIR)"
  local tool="${ORBEL_LINUX_DIR:-}/tools/orbeltool/orbeltool"
  [ -x "$tool" ] || fail "orbeltool is not built ($tool)"
  command -v makensis >/dev/null || fail "makensis is not installed (the nsis package)"
  local src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
  wine_setup 800x600
  # The program that starts the saver as the display settings do: a
  # program of the engine's machine, which sees the system folder the
  # installer wrote (a 32-bit launcher would see the folder WoW64 gives it).
  local loader=wine
  if [ "$bits" = 64 ]; then
    loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
    [ -x "$loader" ] || fail "no 64-bit Wine loader (wine64)"
  fi

  # The demo saver, with the engine and library of this build.
  local saver="$WINE_TMP/Demo" out="$WINE_TMP/out"
  cp -r "$src/samples/Demo" "$saver"
  rm -f "$saver/make_pictures.sh"
  cp "$build/src/app/ImageSaver.scr" "$saver/Demo.scr" || fail "$label: no ImageSaver.scr"
  cp "$build/mpegaudio/mpegdll.dll" "$saver/" || fail "$label: no mpegdll.dll"
  printf 'The demo saver.\r\n' >"$saver/readme.txt"
  "$tool" pack "$saver" "$out" >"$WINE_TMP/pack.out" 2>&1 ||
    fail "$label: pack failed: $(cat "$WINE_TMP/pack.out")"
  echo "$label: Demo-setup.exe is $(stat -c %s "$out/Demo-setup.exe") bytes," \
    "Demo.zip $(stat -c %s "$out/Demo.zip") bytes"

  local c="$WINEPREFIX/drive_c" sys home="$WINEPREFIX/drive_c/Program Files/Demo" f i
  sys="$c/windows/system32"

  # Installed and uninstalled at once, the prefix is as it was. (Compared
  # before the saver runs: running it changes Wine's own keys, such as its
  # audio drivers' and the saver-running flag.)
  snapshot "$WINE_TMP/before"
  install_silently
  uninstall_silently
  snapshot "$WINE_TMP/after"
  diff "$WINE_TMP/before.files" "$WINE_TMP/after.files" >"$WINE_TMP/files.diff" ||
    fail "$label: the uninstall left the files changed: $(head -c 1500 "$WINE_TMP/files.diff")"
  diff "$WINE_TMP/before.reg" "$WINE_TMP/after.reg" >"$WINE_TMP/reg.diff" ||
    fail "$label: the uninstall left the registry changed: $(head -c 1500 "$WINE_TMP/reg.diff")"

  install_silently

  # The files, where the engine's rules look for them.
  cmp -s "$sys/Demo.scr" "$saver/Demo.scr" || fail "$label: Demo.scr is not in the system folder"
  cmp -s "$sys/mpegdll.dll" "$saver/mpegdll.dll" || fail "$label: mpegdll.dll is not in the system folder"
  [ -f "$sys/Demo.002" ] || fail "$label: Demo.002 is not in the system folder"
  if [ "$bits" = 64 ]; then
    [ ! -e "$c/windows/syswow64/Demo.scr" ] ||
      fail "$label: the 64-bit engine went to the 32-bit system folder"
  fi
  for f in sample/sunset.jpg sample/theme.mp3 sample/splash.jpg background/tile.bmp readme.txt \
    uninstall.exe; do
    [ -f "$home/$f" ] || fail "$label: $f is not in the support folder"
  done
  cmp -s "$home/sample/sunset.jpg" "$saver/sunset.jpg" || fail "$label: sunset.jpg differs"
  tr -d '\r' <"$sys/Demo.002" >"$WINE_TMP/installed.002"
  grep -qxF 'Back_Image_Filename=background\tile.bmp' "$WINE_TMP/installed.002" ||
    fail "$label: the background is not named in the support folder: $(grep Back_ "$sys/Demo.002")"
  grep -qxF 'sunset.jpg=1' "$WINE_TMP/installed.002" || fail "$label: [Pictures] changed"

  # The keys: the support folder in the 32-bit view, the uninstaller in the
  # list of programs.
  wine reg query 'HKLM\Software\Marvane\Demo' /ve /reg:32 2>/dev/null | tr -d '\r' |
    grep -q 'REG_SZ *C:\\Program Files\\Demo$' ||
    fail "$label: HKLM\\Software\\Marvane\\Demo does not name the support folder"
  timeout 60 wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -q 'Demo Slide Show' ||
    fail "$label: the saver is not in the list of programs"

  # The installed saver from the system folder: its first picture and its
  # background come from the support folder, and the screen shows them.
  local trace="$WINE_TMP/show.trace" id i shown=""
  (cd "$sys" && WINEDEBUG=+file exec "$loader" Demo.scr /s 2>"$trace") &
  SAVER_PID=$!
  id=$(wait_for_window '^Screen Show$' 60) ||
    fail "$label: the installed saver shows no window; Wine said: $(tail -c 600 "$trace")"
  for i in $(seq 1 300); do
    grep -qi 'Program Files\\\\Demo\\\\sample\\\\sunset\.jpg' "$trace" &&
      grep -qi 'Program Files\\\\Demo\\\\background\\\\tile\.bmp' "$trace" && shown=1 && break
    sleep 0.2
  done
  [ -n "$shown" ] || fail "$label: the installed saver did not read its pictures from the support folder"
  local spread=0
  for i in $(seq 1 100); do
    shot "$WINE_TMP/show.png"
    spread=$(convert "$WINE_TMP/show.png" -format '%[fx:int(1000*standard_deviation)]' info:)
    [ "${spread:-0}" -gt 10 ] && break
    sleep 0.2
  done
  [ "${spread:-0}" -gt 10 ] || fail "$label: the installed saver's screen stays one colour"
  saver_stop "$SAVER_PID"

  (cd "$sys" && exec "$loader" Demo.scr /c >/dev/null 2>"$WINE_TMP/dialog.err") &
  local dialog_pid=$!
  wait_for_window '^Image Saver Setting$' 60 >/dev/null ||
    fail "$label: the installed saver's settings dialog did not open; $(display_report);" \
      "Wine said: $(tail -c 600 "$WINE_TMP/dialog.err")"
  saver_stop "$dialog_pid"
  # Wine takes the ended program's windows down a moment later.
  for i in $(seq 1 50); do
    [ -z "$(xdotool search --onlyvisible --name '^Image Saver Setting$' 2>/dev/null)" ] && break
    sleep 0.2
  done
  no_other_window "$label: after the dialog" ''

  # Uninstalled after it ran: its files and keys are gone.
  uninstall_silently
  [ -z "$(find "$sys" "$c/windows/syswow64" -maxdepth 1 -iname 'Demo.*' 2>/dev/null)" ] ||
    fail "$label: the uninstaller left the saver in the system folder"
  wine reg query 'HKLM\Software\Marvane\Demo' /reg:32 >/dev/null 2>&1 &&
    fail "$label: the uninstaller left HKLM\Software\Marvane\Demo"
  # Run without /S, the installer asks whether to make the saver the
  # current one; answered yes, the display settings' keys name it, and its
  # uninstall gives back the saver it replaced.
  local desktop='HKCU\Control Panel\Desktop' asked current
  wine reg add "$desktop" /v SCRNSAVE.EXE /d 'C:\old.scr' /f >/dev/null 2>&1 ||
    fail "$label: could not set the current saver"
  wine "$out/Demo-setup.exe" >/dev/null 2>&1 &
  local setup_pid=$!
  wait_for_window '^Demo Slide Show Setup$' 60 >/dev/null || fail "$label: the installer shows no window"
  # The question comes in a message box of the installer's title: "y"
  # answers it (and does nothing to the installer's own window).
  asked=""
  for i in $(seq 1 60); do
    for id in $(xdotool search --onlyvisible --name '^Demo Slide Show Setup$' 2>/dev/null); do
      xdotool windowfocus "$id" key y 2>/dev/null
    done
    ended_within "$setup_pid" 0.5 && asked=1 && break
  done
  [ -n "$asked" ] || fail "$label: the installer's question was not answered; $(display_report)"
  current=$(wine reg query "$desktop" /v SCRNSAVE.EXE 2>/dev/null | tr -d '\r' | awk '/SCRNSAVE/ {print $3}')
  # (Each build in a prefix of its machine: System32 either way.)
  [ "${current,,}" = 'c:\windows\system32\demo.scr' ] ||
    fail "$label: the current saver is '$current', not the installed Demo.scr"
  uninstall_silently
  current=$(wine reg query "$desktop" /v SCRNSAVE.EXE 2>/dev/null | tr -d '\r' | awk '/SCRNSAVE/ {print $3}')
  [ "$current" = 'C:\old.scr' ] || fail "$label: after the uninstall the current saver is '$current'"

  # The 64-bit engine's installer on 32-bit Windows ends with code 2 and
  # installs nothing.
  if [ "$bits" = 32 ] && [ -f "${ORBEL_WIN64_DIR:-}/src/app/ImageSaver.scr" ]; then
    cp "$ORBEL_WIN64_DIR/src/app/ImageSaver.scr" "$saver/Demo.scr"
    cp "$ORBEL_WIN64_DIR/mpegaudio/mpegdll.dll" "$saver/"
    "$tool" pack "$saver" "$WINE_TMP/out64" >/dev/null 2>&1 || fail "$label: the 64-bit pack failed"
    local rc
    wine_run 60 "$WINE_TMP/out64/Demo-setup.exe" /S
    rc=$?
    [ "$rc" -eq 2 ] || fail "$label: the 64-bit installer ended with code $rc on 32-bit Windows"
    [ ! -e "$home" ] && [ ! -e "$sys/Demo.scr" ] ||
      fail "$label: the 64-bit installer installed on 32-bit Windows"
  fi

  echo "$label: installed, shown, uninstalled cleanly"
}

install_silently() {
  local start=$SECONDS rc
  wine_run 120 "$out/Demo-setup.exe" /S
  rc=$?
  [ "$rc" -eq 0 ] || fail "$label: the installer ended with code $rc"
  echo "$label: silent install took $((SECONDS - start)) s"
}

# The uninstaller runs from a copy of itself in the temporary folder
# (`~nsuN.tmp\Un.exe` with this NSIS, `Au_.exe` with older ones), started
# with `_?=` and the install folder, so wait for what it removes to go and
# for the copy to end.
uninstall_silently() {
  local rc i
  wine_run 60 "C:\\Program Files\\Demo\\uninstall.exe" /S
  rc=$?
  [ "$rc" -eq 0 ] || fail "$label: the uninstaller ended with code $rc"
  for i in $(seq 1 300); do
    [ ! -e "$home" ] && [ ! -e "$sys/Demo.scr" ] && [ -z "$(prefix_process '_?=')" ] && return 0
    sleep 0.2
  done
  fail "$label: the uninstaller did not finish in 60 s; $(uninstall_report)"
}

# uninstall_report: what an unfinished uninstall left: the files, the
# uninstaller copies still running, and the programs of the prefix (the
# Wine server among them, which holds every file a program has open) that
# hold a left file open or mapped.
uninstall_report() {
  local left pid held
  left=$(find "$home" "$sys/Demo.scr" 2>/dev/null)
  printf 'left: %s; running: ' "$(echo "$left" | tr '\n' ' ')"
  for pid in $(prefix_process '_?='); do tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null; done
  printf '; held by:'
  [ -n "$left" ] && for pid in $(prefix_process ''); do
    held=$( (ls -l "/proc/$pid/fd"; cat "/proc/$pid/maps") 2>/dev/null | grep -oF "$left" |
      sort -u | tr '\n' ' ')
    [ -n "$held" ] && printf ' %s (%s): %s' "$pid" "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null |
      cut -c1-80)" "$held"
  done
  echo
}

# snapshot NAME: the prefix's files (NAME.files; the temporary folders,
# which installers use and Windows clears, left out) and its registry as
# `reg export` writes it (NAME.reg: both views of HKLM\Software and the
# user's keys).
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path './users/*/Temp' -prune -o -path './windows/temp' \
    -prune -o -print | LC_ALL=C sort) >"$1.files"
  local key view views=32 part=0
  [ "$WINEARCH" = win64 ] && views="32 64"
  : >"$1.reg"
  for key in 'HKLM\Software' 'HKCU\Software' 'HKCU\Control Panel'; do
    for view in $views; do
      part=$((part + 1))
      timeout 60 wine reg export "$key" "$1.$part.reg" /reg:$view /y >/dev/null 2>&1 ||
        fail "could not export $key"
      iconv -f UTF-16LE -t UTF-8 "$1.$part.reg" | tr -d '\r' >>"$1.reg"
    done
  done
}
