#!/usr/bin/env bash
# The three Linux programs explain themselves without a display: --help
# prints a usage text on stdout and --version one line with the project's
# version, both with exit code 0 and nothing on stderr, whatever else the
# command line holds. Every orbeltool command answers them the same way.
#
# Usage: help_version_test.sh IMAGESAVER ORBELTOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh"
imagesaver=$(realpath "$1") orbeltool=$(realpath "$2") src=$(realpath "$3")
settings="$(dirname "$imagesaver")/../gtk/imagesaver-settings"
want_version=$(sed -n 's/^project(ImageSaver VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
[ -n "$want_version" ] || fail "no version in the project's CMakeLists.txt"

# answer NAME WANT-FIRST-LINE PROGRAM ARGS...: exit 0, stdout starting with
# WANT-FIRST-LINE (a regular expression), stderr empty.
answer() {
  local name="$1" want="$2"
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u XSCREENSAVER_WINDOW "$@" >"$TMP/out" 2>"$TMP/err"
  local code=$?
  [ "$code" -eq 0 ] || fail "$name: exit code $code (stderr: $(head -c 300 "$TMP/err"))"
  [ -s "$TMP/err" ] && fail "$name: wrote to stderr: $(head -c 300 "$TMP/err")"
  head -n 1 "$TMP/out" | grep -qE "$want" || fail "$name: first line '$(head -n 1 "$TMP/out")'"
  echo "ok   $name: $(head -n 1 "$TMP/out")"
}

programs=("imagesaver:$imagesaver" "orbeltool:$orbeltool")
if [ -x "$settings" ]; then
  programs+=("imagesaver-settings:$settings")
else
  echo "note: imagesaver-settings not built (no GTK 3): left out"
fi
mkdir -p "$TMP/empty"
cd "$TMP/empty" || fail "no folder to run in"
for pair in "${programs[@]}"; do
  name="${pair%%:*}" program="${pair#*:}"
  answer "$name --help" "^usage: $name" "$program" --help
  answer "$name -h" "^usage: $name" "$program" -h
  answer "$name --version" "^$name $want_version\$" "$program" --version
  [ "$(wc -l <"$TMP/out")" -eq 1 ] || fail "$name --version: more than one line"
done
# After other arguments, even ones that would fail on their own (no saver
# in this folder, an unknown option).
answer "imagesaver -root --help" "^usage: imagesaver" "$imagesaver" -root --help
answer "imagesaver --bogus --version" "^imagesaver $want_version\$" "$imagesaver" --bogus --version
[ -x "$settings" ] && answer "imagesaver-settings --saver x --help" "^usage: imagesaver-settings" \
  "$settings" --saver x --help
# Each orbeltool command: its own usage line, or the version.
for command in $("$orbeltool" help | sed -n 's/^  \([a-z]\+\) .*/\1/p' | sort -u); do
  answer "orbeltool $command --help" "^usage: orbeltool $command" "$orbeltool" "$command" --help
  answer "orbeltool $command --version" "^orbeltool $want_version\$" "$orbeltool" "$command" --version
done
# Without a command orbeltool still asks for one on stderr, exit code 2.
"$orbeltool" >/dev/null 2>&1
[ $? -eq 2 ] || fail "orbeltool without a command did not end with 2"
echo "PASS"
