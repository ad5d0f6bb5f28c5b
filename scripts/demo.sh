#!/usr/bin/env bash
# The main job: builds everything and shows what the demo saver loads.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset linux >/dev/null
cmake --build build/linux -j "${ORBEL_JOBS:-2}" --target orbeltool
for preset in win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build "build/$preset" -j "${ORBEL_JOBS:-2}" --target ImageSaver
done
cd samples/Demo
exec ../../build/linux/tools/orbeltool/orbeltool settings "$PWD/Demo.scr"
