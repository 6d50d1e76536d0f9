#!/usr/bin/env bash
# Drives every level with every vehicle on keys at several reaction delays
# (the level proof's keyboard pilot, tests/content/game/autopilot_levels_test.cpp)
# and prints, per level, the longest delay up to which every vehicle finished
# at every delay tried, and the grid of finishing times at 250 ms.
#
# Usage: tools/keyboard-sweep.sh [build/dev] [delays in ms ...]
#   e.g. tools/keyboard-sweep.sh build/dev 250 300 350 400 450
# Runs four levels at a time; each delay takes about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
shift || true
delays=("$@")
[ ${#delays[@]} -gt 0 ] || delays=(250 300 350 400 450 500)
binary="$build/tests/test_content_game"
[ -x "$binary" ] || { echo "keyboard-sweep: no $binary; run make build first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy
for d in "${delays[@]}"; do
  echo "keyboard-sweep: ${d} ms" >&2
  # Each level's run in its own files. A level that fails its proof exits 1
  # and still prints its lines; a run that crashed, was stopped by the time
  # bound or printed no line is named with the end of its output. Line
  # buffered (stdbuf), so a crash keeps the lines printed before it.
  for level in $(seq 0 19); do echo "$level"; done |
    xargs -P 4 -I{} sh -c "OFFROAD_KEYBOARD_DELAY_MS=$d timeout 600 stdbuf -oL '$binary' \
      --gtest_filter='EveryLevel/KeyboardPilotLevels.*/Level{}_*' >'$out/$d-{}.out' 2>&1
      rc=\$?
      grep '^keyboard pilot:' '$out/$d-{}.out' >>'$out/runs.txt'
      if [ \$rc -gt 1 ] || ! grep -q '^keyboard pilot:' '$out/$d-{}.out'; then
        echo 'keyboard-sweep: level {} at $d ms: the test run ended with status '\$rc' and these lines:' >&2
        tail -n 15 '$out/$d-{}.out' >&2
        touch '$out/broken'
      fi"
done
python3 - "$out/runs.txt" "${delays[@]}" <<'PY'
import sys, collections
path, delays = sys.argv[1], [int(d) for d in sys.argv[2:]]
runs = collections.defaultdict(dict)  # (level, delay) -> {vehicle: seconds or None}
vehicles = []
for line in open(path):
    # keyboard pilot: level L NAME D ms finished|failed T s
    w = line.split()
    level, name, delay, result, secs = int(w[3]), w[4], int(w[5]), w[7], float(w[8])
    if name not in vehicles:
        vehicles.append(name)
    runs[(level, delay)][name] = secs if result == "finished" else None
levels = sorted({l for l, _ in runs})
print("| level | longest delay finished by every vehicle | " + " | ".join(f"{v} at 250 ms" for v in vehicles) + " |")
print("|---|---|" + "---|" * len(vehicles))
for l in levels:
    longest = None
    for d in sorted(delays):
        got = runs.get((l, d), {})
        if len(got) == len(vehicles) and all(s is not None for s in got.values()):
            longest = d
        else:
            break
    at250 = runs.get((l, 250), {})
    cells = [("%.0f s" % at250[v]) if at250.get(v) is not None else "—" for v in vehicles]
    print(f"| {l} | {str(longest) + ' ms' if longest is not None else 'under ' + str(min(delays)) + ' ms'} | " + " | ".join(cells) + " |")
PY
if [ -e "$out/broken" ]; then
  echo "keyboard-sweep: some runs did not finish (above): their cells are missing" >&2
  exit 1
fi
