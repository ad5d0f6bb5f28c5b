#!/bin/bash
# The gallery page in a real browser: Debian's Chromium, driven by
# puppeteer-core from npm (installed once into the build folder). Every
# tile loads, the family filter and the tick buttons work, and the
# [Transitions] text for the ticked styles, put into a saver's settings
# file, makes the settings reader enable exactly those styles. Without
# Chromium or npm this test fails: scripts/setup.sh installs both.
# Usage: gallery_browser_test.sh ORBELTOOL DATA_DIR
set -u
tool=$1
. "$(dirname "$0")/lib.sh"
here=$(cd "$(dirname "$0")" && pwd)

puppeteer_version=24.43.1
chromium=$(command -v chromium || command -v chromium-browser) ||
  { echo "FAIL: no chromium (scripts/setup.sh installs it)"; exit 1; }
command -v node >/dev/null && command -v npm >/dev/null ||
  { echo "FAIL: no node or npm (scripts/setup.sh installs them)"; exit 1; }
modules=$(cd "$(dirname "$tool")/../.." && pwd)/gallery-browser
if [ "$(node -p "require('$modules/node_modules/puppeteer-core/package.json').version" 2>/dev/null)" != "$puppeteer_version" ]; then
  mkdir -p "$modules"
  npm install --prefix "$modules" --no-audit --no-fund --loglevel=error \
    "puppeteer-core@$puppeteer_version" >"$work/npm.log" 2>&1 ||
    { echo "FAIL: npm install puppeteer-core: $(tail -3 "$work/npm.log")"; exit 1; }
fi

# A saver that has switched styles 1 and 10 off (keys 3 to 5 name style 1)
# and 121, which is off anyway: its page opens with exactly its choice.
mkdir -p "$work/saver"
: >"$work/saver/Pick.scr"
printf '[Transitions]\n4=0\n30=0\n363=0\n7=1\n' >"$work/saver/Pick.002"
expect 0 gallery --saver "$work/saver/Pick.scr" --size 160x100 --step 20 "$work/g"
timeout 120 node "$here/gallery_browser.mjs" "$modules" "$chromium" "$work/g" check \
  >"$work/page" 2>"$work/node.err" || fail "in the browser: $(tail -5 "$work/node.err")"

# What the page wrote, read as a saver reads its settings file: at first
# the saver's own set, after the clicks styles 5, 118 and 127.
enabled() {
  sed -n "$1" "$work/page" >"$work/saver/Pick.002"
  expect 0 settings "$work/saver/Pick.scr"
  sed -n 's/^Transitions=//p' "$work/out"
}
all_but_1_10=$(seq 2 127 | grep -vxE '10|119|120|121|122' | paste -sd,)
[ "$(enabled '1,/^----$/{/^----$/!p}')" = "$all_but_1_10" ] ||
  fail "the page opens with $(head -4 "$work/page" | tr '\n' ' ')"
[ "$(enabled '/^----$/,${/^----$/!p}')" = "5,118,127" ] ||
  fail "the ticked styles give $(tail -4 "$work/page" | tr '\n' ' ')"

finish "gallery in the browser"
