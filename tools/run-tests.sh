#!/usr/bin/env bash
# Runs every test of one build preset with ctest. Tests that need a display
# get one from a private Xvfb server started here and stopped on exit.
set -euo pipefail
preset=${1:-dev}
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      Xvfb ":${n}" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
      export DISPLAY=":${n}"
      sleep 1
      break
    fi
  done
fi
export SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$(pwd)/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ctest --preset "$preset"
