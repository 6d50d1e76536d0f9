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

if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      # -noreset: by default the server resets when its last client leaves,
      # and a game that connects during the reset is refused ("x11 not
      # available"), which a loaded machine hits often.
      Xvfb ":${n}" -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
      xvfb_pid=$!
      trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
      export DISPLAY=":${n}"
      # Ready once it listens on its socket; a slow machine may take longer
      # than a fixed pause, so wait for that (at most 20 s).
      for _ in $(seq 200); do
        [ -S "/tmp/.X11-unix/X${n}" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
      done
      [ -S "/tmp/.X11-unix/X${n}" ] || echo "run-tests: Xvfb :${n} did not start; tests that need a display fail or skip" >&2
      break
    fi
  done
fi
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ctest --preset "$preset"
# The desktop entry, the metadata and the .deb made from this build, once:
# the debug build stands for the others.
if [ "$preset" = dev ]; then
  bash tools/check-package.sh "build/$preset"
fi
