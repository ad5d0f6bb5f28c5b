#!/usr/bin/env bash
# Reruns the headline performance figures and writes them into
# docs/performance.md, between its "report.sh" markers; the page's text
# around them stays as it is. Every figure is a ratio to a baseline taken
# in the same run (or a peak memory size), so runs on a busy machine stay
# comparable:
#
#   transitions   compositor_bench: each style family's median and worst
#                 frame over two full-frame copies, 1920x1080 and 3840x2160
#   cross-fade    crossfade_bench: a whole cross-fade over ffmpeg's xfade
#   loading       loading_bench: a 12-megapixel JPEG loaded and prepared,
#                 over a lean decode and against ImageMagick
#   present       sdl_present_bench on Xvfb (X11) and, when ORBEL_WIN32_DIR
#                 or ORBEL_WIN64_DIR name Windows builds, present_bench.exe
#                 under Wine: the whole control repainted over one blit
#   first picture, interval delay
#                 bench/first_picture.sh and bench/interval_delay.sh, when
#                 they exist (their lines are quoted as they print them),
#                 and the Windows saver's under Wine with its quiet
#                 between transitions (bench/pictures_wine.sh), when
#                 ORBEL_WIN32_DIR or ORBEL_WIN64_DIR name Windows builds
#   memory        show_memory.sh: the Linux show's peak resident set
#
#   bash bench/report.sh [BUILD_DIR]
#
# Builds the benchmark programs it needs in BUILD_DIR (build/linux by
# default, two jobs). A full run takes about half an hour on two cores,
# most of it the compositor's 4K sweep. ORBEL_REPORT_OUT writes the page
# elsewhere (docs/performance.md by default).
set -u
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$(realpath "${1:-$root/build/linux}")"
page="${ORBEL_REPORT_OUT:-$root/docs/performance.md}"
begin='<!-- report.sh: begin -->'
end='<!-- report.sh: end -->'
grep -qF "$begin" "$page" && grep -qF "$end" "$page" ||
  { echo "report.sh: $page has no report markers" >&2; exit 1; }

cmake --build "$build" -j2 --target compositor_bench crossfade_bench loading_bench \
  sdl_present_bench imagesaver first_picture_probe picture_change_probe orbeltool >/dev/null || { echo "report.sh: build failed" >&2; exit 1; }

. "$root/tests/support/x_display.sh"
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null' EXIT

# rows JSON COUNTER...: one markdown row per benchmark of a Google
# Benchmark JSON report: its name, then each counter (2 decimals). Lines a
# program prints before the report are skipped; no rows without one.
rows() {
  python3 -c '
import json, sys
text = open(sys.argv[1]).read()
if "{" not in text:
    sys.exit(0)
data = json.loads(text[text.index("{"):])
for b in data.get("benchmarks", []):
    cells = [b["name"]] + ["%.2f" % b[c] if c in b else "-" for c in sys.argv[2:]]
    print("| " + " | ".join(cells) + " |")
' "$@"
}

tmp=$(mktemp -d)
{
  echo "$begin"
  echo
  echo "Last run: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) processors, load at the start" \
    "$(cut -d' ' -f1-3 /proc/loadavg), \`bash bench/report.sh\`."
  echo

  echo "### Transitions against the copy floor"
  echo
  echo "A frame's processor time over that of two full-frame copies (compositor_bench)."
  echo
  echo "| family | size | styles | median | worst | at |"
  echo "|---|---|---|---|---|---|"
  taskset -c 1 "$build/bench/compositor_bench" >"$tmp/compositor.txt" 2>/dev/null ||
    "$build/bench/compositor_bench" >"$tmp/compositor.txt" 2>/dev/null
  sed -n '/^family /,$p' "$tmp/compositor.txt" | tail -n +2 | python3 -c '
import re, sys
for line in sys.stdin:
    m = re.match(r"^(.{26}) (\S+)\s+(\d+)\s+([\d.]+)\s+([\d.]+)\s+(.*)$", line.rstrip("\n"))
    if m:
        print("| " + " | ".join(g.strip() for g in m.groups()) + " |")
'
  echo

  echo "### Cross-fade against ffmpeg's xfade"
  echo
  echo "A whole cross-fade of 100 frames, processor time (crossfade_bench); x_xfade below 1:"
  echo "ours is cheaper."
  echo
  echo "| case | ours, ms | xfade, ms | x_xfade |"
  echo "|---|---|---|---|"
  "$build/bench/crossfade_bench" --benchmark_format=json >"$tmp/crossfade.json" 2>/dev/null
  rows "$tmp/crossfade.json" transition_ms xfade_ms x_xfade
  echo

  echo "### Loading against a lean decode and ImageMagick"
  echo
  echo "A 4000x3000 JPEG loaded and prepared for 1920x1080 (loading_bench): x_baseline over a"
  echo "lean full-size decode, x_imagemagick ImageMagick's resize over ours (above 1: ours is"
  echo "cheaper)."
  echo
  echo "| case | x_baseline | x_imagemagick |"
  echo "|---|---|---|"
  "$build/bench/loading_bench" --benchmark_filter=jpeg --benchmark_format=json \
    >"$tmp/loading.json" 2>/dev/null
  rows "$tmp/loading.json" x_baseline x_imagemagick
  echo

  echo "### Present against a blit"
  echo
  echo "The whole control repainted and presented, over one blit of the same frame to the"
  echo "window. X11 (sdl_present_bench PresentAlone on Xvfb): x_blit in wall time (the server's"
  echo "copy included), x_blit_cpu in the program's processor time."
  echo
  echo "| screen | repaint, ms | blit, ms | x_blit | x_blit_cpu |"
  echo "|---|---|---|---|---|"
  for size in 1920x1080 3840x2160; do
    if start_private_display "$size"; then
      "$build/bench/sdl_present_bench" --benchmark_filter=PresentAlone --benchmark_format=json \
        >"$tmp/present.json" 2>/dev/null
      rows "$tmp/present.json" repaint_ms blit_ms x_blit x_blit_cpu | sed "s/^| PresentAlone[^|]*/| $size /"
      kill "$XVFB_PID" 2>/dev/null
      wait "$XVFB_PID" 2>/dev/null
      XVFB_PID=""
    else
      echo "| $size | no Xvfb | | | |"
    fi
  done
  echo
  if [ -n "${ORBEL_WIN32_DIR:-}${ORBEL_WIN64_DIR:-}" ]; then
    echo "Windows under Wine, 1920x1080 (present_bench.exe, bench/present_wine.sh), ratios to"
    echo "one BitBlt of a 32-bit bitmap of the whole screen:"
    echo
    echo '```'
    bash "$here/present_wine.sh" 15 2>&1 | grep -E 'baseline|present alone|compose \+ present'
    echo '```'
  else
    echo "Windows: not run (give ORBEL_WIN32_DIR / ORBEL_WIN64_DIR)."
  fi
  echo

  for part in first_picture interval_delay; do
    title=$([ "$part" = first_picture ] && echo "Time to the first picture" || echo "Interval delay")
    echo "### $title"
    echo
    if [ -f "$here/$part.sh" ]; then
      echo '```'
      bash "$here/$part.sh" "$build" 2>&1 | tail -n 20
      echo '```'
    else
      echo "Not measured: bench/$part.sh is not there yet."
    fi
    echo
  done

  echo "### When the Windows saver's pictures come"
  echo
  if [ -n "${ORBEL_WIN32_DIR:-}${ORBEL_WIN64_DIR:-}" ]; then
    echo "\`Demo.scr /s\` under Wine, timed from outside (bench/pictures_wine.sh):"
    echo
    echo '```'
    for mode in interval first idle; do
      bash "$here/pictures_wine.sh" "$mode" "$build" 2>&1 | grep -E '^==|mean|median|over|: processor'
    done
    echo '```'
  else
    echo "Not run (give ORBEL_WIN32_DIR / ORBEL_WIN64_DIR)."
  fi
  echo

  echo "### Memory of the Linux show"
  echo
  echo "Peak resident set of \`imagesaver -root\` showing three 4000x3000 JPEGs for 25 s"
  echo "(bench/show_memory.sh), three runs each:"
  echo
  echo '```'
  bash "$here/show_memory.sh" "$build/src/app/sdl/imagesaver" 3 25 2>&1
  echo '```'
  echo
  echo "$end"
} >"$tmp/section.md"

# The page with the section replaced; written beside it and moved over it,
# so a failed run leaves the old page whole.
out=$(mktemp "$page.XXXXXX")
python3 - "$page" "$tmp/section.md" "$begin" "$end" >"$out" <<'PY' || { rm -f "$out"; exit 1; }
import sys
page, section, begin, end = sys.argv[1:]
text = open(page).read()
a = text.index(begin)
b = text.index(end) + len(end)
sys.stdout.write(text[:a] + open(section).read().rstrip("\n") + text[b:])
PY
chmod 644 "$out"
mv "$out" "$page"
rm -rf "$tmp"
echo "report.sh: wrote $page"
