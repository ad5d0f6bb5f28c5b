# Shared by the command-line tests of orbeltool. Source it after setting
# tool=PATH-OF-ORBELTOOL:
#
#   work               a fresh folder, removed on exit
#   fail MESSAGE       counts a failure and goes on
#   expect CODE ARGS   runs the tool, which must exit with CODE; its output
#                      goes to $work/out and $work/err
#   finish NAME        exits 0 when nothing failed, else 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect() {
  local code=$1
  shift
  "$tool" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$code" ] || fail "exit $got (wanted $code): $* :: $(cat "$work/err")"
}

finish() {
  [ "$failures" -eq 0 ] && echo "$1: all passed"
  exit $((failures > 0))
}
