#!/bin/bash
# orbeltool scramble: every byte changes, scrambling twice gives the file
# back, an existing output is replaced; clear refusals of bad arguments and
# of files that cannot be read or written.
# Usage: orbeltool_scramble_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
pics=$2/pictures
. "$(dirname "$0")/lib.sh"

printf 'old contents' >"$work/s.jpg"
expect 0 scramble "$pics/photo400.jpg" "$work/s.jpg"
[ "$(stat -c %s "$work/s.jpg")" = "$(stat -c %s "$pics/photo400.jpg")" ] ||
  fail "scrambled size differs from the picture's"
# The mask is 0x5A: a JPEG's first bytes FF D8 become A5 82.
[ "$(od -An -t x1 -N 2 "$work/s.jpg" | tr -d ' ')" = "a582" ] ||
  fail "first bytes $(od -An -t x1 -N 2 "$work/s.jpg")"
cmp -s "$work/s.jpg" "$pics/photo400.jpg" && fail "scrambling changed nothing"
expect 0 scramble "$work/s.jpg" "$work/back.jpg"
cmp -s "$work/back.jpg" "$pics/photo400.jpg" || fail "scrambling twice does not give the picture back"
# In place, and an empty file stays empty.
expect 0 scramble "$work/s.jpg" "$work/s.jpg"
cmp -s "$work/s.jpg" "$pics/photo400.jpg" || fail "in place"
: >"$work/empty"
expect 0 scramble "$work/empty" "$work/empty.out"
[ -f "$work/empty.out" ] && [ ! -s "$work/empty.out" ] || fail "empty file"

# Bad arguments and unusable files: a message, a non-zero exit code, no output.
expect 2 scramble "$pics/photo400.jpg"
grep -q "expected an input file and an output file" "$work/err" || fail "usage: $(cat "$work/err")"
expect 2 scramble "$pics/photo400.jpg" "$work/a" "$work/b"
expect 2 scramble "$work/missing.jpg" "$work/m.jpg"
grep -q "cannot read .*missing.jpg" "$work/err" || fail "missing input: $(cat "$work/err")"
[ -e "$work/m.jpg" ] && fail "an output was written for a missing input"
expect 2 scramble "$pics" "$work/d.jpg"
expect 1 scramble "$pics/photo400.jpg" "$work/no/such/folder/s.jpg"
grep -q "cannot write" "$work/err" || fail "unwritable output: $(cat "$work/err")"

finish orbeltool_scramble
