#!/usr/bin/env bash
# Runs the whole test command RUNS times in a row (5 by default) with BUSY
# processes spinning beside it (2 by default, `yes > /dev/null` at nice 0),
# to find the tests that fail only when the machine is busy. Each run's log
# goes to LOGDIR/run-K.log (a fresh folder under /tmp by default); a line
# per run says how it ended and how long it took, and the exit code is the
# number of failed runs. By hand, not part of the test command:
#
#   bash scripts/test_under_load.sh [RUNS [BUSY [LOGDIR]]]
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
busy="${2:-2}"
logs="${3:-$(mktemp -d /tmp/test-under-load.XXXXXX)}"
mkdir -p "$logs"

spinners=()
stop_spinners() { [ "${#spinners[@]}" -gt 0 ] && kill "${spinners[@]}" 2>/dev/null; }
trap stop_spinners EXIT
for _ in $(seq 1 "$busy"); do
  yes >/dev/null &
  spinners+=("$!")
done

failed=0
for k in $(seq 1 "$runs"); do
  start=$SECONDS
  echo "run $k: started $(date -u +%H:%M:%S), load $(cut -d' ' -f1-3 /proc/loadavg)"
  if bash "$root/scripts/test.sh" >"$logs/run-$k.log" 2>&1; then
    result=passed
  else
    result=FAILED
    failed=$((failed + 1))
  fi
  echo "run $k: $result in $((SECONDS - start)) s ($logs/run-$k.log)"
done
echo "$((runs - failed)) of $runs runs passed beside $busy busy loops"
exit "$failed"
