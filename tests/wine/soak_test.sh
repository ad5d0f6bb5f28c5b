#!/usr/bin/env bash
# A short soak of the full-screen show under Wine, 32-bit: 120 transitions
# with everything on, sampled every 20; GDI objects, windows, handles,
# threads, open files and memory must not grow after the warm-up
# (scripts/soak_wine.sh, which runs 1,000 transitions on both builds by
# hand).
src="${ORBEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
exec bash "$src/scripts/soak_wine.sh" 120 20 win32
