#!/usr/bin/env bash
# Checks the module graph, then runs every test of one build preset with
# ctest. Tests that need a display get one from a private Xvfb server
# started here and stopped on exit.
set -euo pipefail
preset=${1:-dev}
cd "$(dirname "$0")/.."

# Every include against the module graph of CMakeLists.txt, before any test.
python3 tools/check-modules.py
# No source file longer than 600 lines.
python3 tools/check-file-size.py
# Saved keys through their header, Bullet only in internal/ headers, every
# library declared in CMake.
python3 tools/check-design.py
# Every tracked source as clang-format writes it.
bash tools/check-format.sh

# A private Xvfb (with -noreset: by default the server resets when its last
# client leaves, and a game that connects during the reset is refused).
source tools/lib/game-run.sh
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  private_display 1280x720 || echo "run-tests: no Xvfb display; tests that need a display fail or skip" >&2
fi
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ctest --preset "$preset"
# The desktop entry, the metadata and the .deb made from this build, once:
# the debug build stands for the others.
if [ "$preset" = dev ]; then
  bash tools/check-package.sh "build/$preset"
fi
