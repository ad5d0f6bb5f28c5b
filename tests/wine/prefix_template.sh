#!/usr/bin/env bash
# prefix_template.sh DIR: makes DIR a fresh Wine prefix (what was there
# goes), made as wine_setup makes one. ctest runs it once before the Wine
# tests (fixture wine_prefix), which then start from copies of it
# (ORBEL_WINE_TEMPLATE): each test still has a prefix of its own, and the
# run makes one instead of one per test.
set -u
. "$(dirname "$0")/lib.sh"
target="$1"
[ -n "$target" ] || fail "usage: prefix_template.sh DIR"

# Made beside its place and moved there whole, so no test copies half a prefix.
mkdir -p "$(dirname "$target")"
fresh=$(mktemp -d "$target.XXXXXX")
WINE_TMP=$(mktemp -d /tmp/orbel-wine.XXXXXX)
trap 'wine_cleanup; rm -rf "$fresh"' EXIT
start_private_display 1024x768 || fail "could not start Xvfb"
wine_environment "$fresh/prefix"
# Its server must have ended: one still running would write into it after
# the move.
wine_make_prefix && [ -f "$WINEPREFIX/system.reg" ] ||
  fail "wineboot made no prefix, or its server did not end"
rm -rf "$target"
mv "$WINEPREFIX" "$target" || fail "could not move the prefix to $target"
echo "Wine prefix template: $target"
