#!/usr/bin/env bash
# Our INI engine against the platform's own profile-file calls: every script
# tests/data/ini/NAME.ops runs through ini_peer.exe (GetPrivateProfileStringA,
# GetPrivateProfileSectionNamesA, WritePrivateProfileStringA) under Wine on a
# copy of NAME.ini. Its printed reads must equal NAME.out value for value and
# the file it leaves must equal NAME.written (or NAME.ini when nothing
# changes) byte for byte. The native test IniCorpus checks our engine against
# the same files, so Wine and our engine agree wherever this test passes.
. "$(dirname "$0")/lib.sh"

# Where Wine does not do what our engine must do. Each entry must still
# differ; when Wine changes, drop it here.
#
# Scripts whose reads (and so also written bytes) differ:
declare -A KNOWN_DIFFERENCES=(
  [diff_name_block]="a name cut by the 16,384-byte block: Wine returns its first part; we drop it, since a cut item path names another file"
  [diff_empty_key_name]="a key with an empty name ends Wine's key list; we leave it out and list the keys after it"
  [diff_long_quoted]="a quoted value of 2,047 characters: Wine drops its last character; we remove the quotes, then return up to 2,047 characters"
  [diff_line_break_value]="a value with a line break: Wine writes it raw, which adds lines and sections; we write it up to the break"
  [diff_empty_section_rewrite]="Wine drops a [] header when it rewrites the file, moving its keys into the section above; we keep every line we do not write"
)
# Scripts whose reads agree but whose written bytes differ: Wine rewrites the
# whole file in its own layout (CRLF everywhere, no blank lines, no blanks
# around names and values, lines cut at a NUL); we change only the line we
# write and keep every other byte.
declare -A REWRITTEN_BY_WINE=(
  [bytes]=1 [line_endings]=1 [quotes]=1 [spaces]=1
)

data="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}/tests/data/ini"
[ -d "$data" ] || fail "no corpus at $data"

wine_setup

run_arch() {
  local dir="$1" label="$2"
  local peer="$dir/tests/win32/ini_peer.exe"
  [ -f "$peer" ] || fail "$label: $peer not built"
  local work="$WINE_TMP/$label"
  mkdir -p "$work"
  local ops name file out expected differs failures=0
  for ops in "$data"/*.ops; do
    name=$(basename "$ops" .ops)
    file="$work/$name.ini"
    out="$work/$name.out"
    rm -f "$file"
    [ -f "$data/$name.ini" ] && cp "$data/$name.ini" "$file"
    # The working folder is the peer's, so relative names stay short.
    (cd "$work" && wine_run 60 "$peer" "$ops" "$name.ini" >"$out") ||
      fail "$label: ini_peer failed on $name"
    expected="$data/$name.written"
    [ -f "$expected" ] || expected="$data/$name.ini"

    local reads_differ=0 bytes_differ=0
    cmp -s "$out" "$data/$name.out" || reads_differ=1
    if [ -f "$expected" ]; then
      cmp -s "$file" "$expected" || bytes_differ=1
    elif [ -f "$file" ]; then
      bytes_differ=1
    fi

    if [ -n "${KNOWN_DIFFERENCES[$name]:-}" ]; then
      [ $((reads_differ + bytes_differ)) -gt 0 ] ||
        { echo "$label: $name no longer differs; drop it from KNOWN_DIFFERENCES" >&2; failures=$((failures + 1)); }
      echo "$label: $name: known difference: ${KNOWN_DIFFERENCES[$name]}"
      continue
    fi
    if [ "$reads_differ" -ne 0 ]; then
      echo "$label: $name: reads differ (Wine < > ours):" >&2
      diff "$out" "$data/$name.out" | cut -c1-200 | head -n 20 >&2
      failures=$((failures + 1))
    fi
    if [ -n "${REWRITTEN_BY_WINE[$name]:-}" ]; then
      [ "$bytes_differ" -eq 1 ] ||
        { echo "$label: $name: Wine kept the bytes; drop it from REWRITTEN_BY_WINE" >&2; failures=$((failures + 1)); }
    elif [ "$bytes_differ" -ne 0 ]; then
      echo "$label: $name: written file differs from $(basename "$expected")" >&2
      failures=$((failures + 1))
    fi
  done
  [ "$failures" -eq 0 ] || fail "$label: $failures difference(s) between Wine and our INI engine"
  echo "$label: ok"
}

for_each_windows_build run_arch
