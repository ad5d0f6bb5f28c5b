#!/usr/bin/env bash
# fuzz.sh BUILD-DIR SECONDS [JOBS]: runs every libFuzzer program of
# BUILD-DIR/fuzz for SECONDS each, JOBS of them at once (1 by default),
# starting from fuzz/corpus/<name>/ when it exists.
# Any crash, leak, sanitizer report or unit slower than 6 s fails the run.
set -euo pipefail
build="$1"
seconds="$2"
jobs="${3:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
# The leaks of third-party libraries that test.sh suppresses (fontconfig's
# first cache build, which the caption target reaches) are suppressed here too.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}"

# fuzz_one PROGRAM: runs one target; false, after printing its log's end,
# when it found something. Each target has its own work folder, so targets
# running side by side share no file.
fuzz_one() {
  local prog="$1" name work corpus=()
  name=$(basename "$prog")
  work=$(mktemp -d)
  [ -d "$root/fuzz/corpus/$name" ] && corpus=("$root/fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  # A unit slower than 6 s is reported and written as a slow-unit-* artifact;
  # it fails the run like a crash, so a slow path cannot hide in the corpus.
  # The slowest honest units (a few hundred bytes declaring a picture near
  # the bitmap limit, decoded and fitted under the sanitizers) take about
  # 2.2 s here alone and 3 s on a loaded machine; the slow paths this
  # catches took 10 s and more.
  if ! "$prog" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -report_slow_units=6 -artifact_prefix="$work/" "$work" "${corpus[@]}" >"$work/log" 2>&1 ||
     compgen -G "$work/slow-unit-*" >/dev/null; then
    # One write, so the report is not mixed with a neighbour's lines.
    printf '%s\nfuzz: %s FAILED (artifacts in %s)\n' "$(tail -n 40 "$work/log")" "$name" "$work"
    return 1
  fi
  rm -rf "$work"
}

found=0 running=0 failed=0
for prog in "$build"/fuzz/*_fuzz; do
  [ -x "$prog" ] || continue
  found=1
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  [ "$failed" -eq 0 ] || break
  fuzz_one "$prog" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ "$found" -eq 1 ] || echo "fuzz: no fuzz targets built"
exit "$failed"
