#!/usr/bin/env bash
# Screenshots of every level for docs/levels/: the start of each level, and
# a moment of driving after the autopilot took it some way along its route,
# taken with the automation driver in a window. Writes docs/levels/README.md,
# the grid the project README links to. Uses DISPLAY, or a private Xvfb when
# it is not set. A level whose run fails (any exit status but 0, the time
# bound, no output, a failed command) is named on standard error with the
# game's log, and the script exits 1.
# Usage: tools/level-screenshots.sh [path/to/offroad] [outdir]
set -u
cd "$(dirname "$0")/.."
source tools/lib/game-run.sh
bin=${1:-build/release/offroad}; out=${2:-docs/levels}
export SDL_AUDIODRIVER=dummy
private_display 1280x720 || exit 1
mkdir -p "$out"
count=$(python3 -c 'import json; print(len(json.load(open("assets/levels/levels.json"))["levels"]))')
# Seconds of driving before the second picture, per level (default 14): long
# enough to reach what the level is about (Sawmill: beside the mill; Old Mine: inside
# its first tunnel).
declare -A drive=([8]=11 [14]=10)
# One seed for every picture, so they are taken in the same (sunny) weather
# each time the script runs.
seed=${SEED:-6}
status=0
for ((i = 0; i < count; i++)); do
  n=$(printf '%02d' "$i")
  d=$(mktemp -d)
  cat > "$d/s.txt" <<SCRIPT
save int PrivacyPolicy 1
save int UnlockedLevelsCount $count
save int SelectedLevel $i
scene Gameplay
until active GameController = true 20
frames 150
screenshot $out/level_${n}_start.png
autopilot on
wait ${drive[$i]:-14}
screenshot $out/level_${n}_drive.png
quit
SCRIPT
  game_run "level $i" 300 "$bin" --seed "$seed" --data-dir "$d/data" --width 640 --height 360 \
    --drive "$d/s.txt" || status=1
  rm -rf "$d"
done
python3 - "$out" "$count" <<'PY'
import json, os, sys
out, count = sys.argv[1], int(sys.argv[2])
files = json.load(open("assets/levels/levels.json"))["levels"]
names = [json.load(open(os.path.join("assets/levels", f)))["name"] for f in files]
lines = ["# The levels", "",
         "Written by `tools/level-screenshots.sh`: each level at its start and after some driving by the autopilot.", "",
         "| level | start | on the way |", "|---|---|---|"]
for i in range(count):
    n = "%02d" % i
    lines.append(f"| {i}: {names[i]} | ![](level_{n}_start.png) | ![](level_{n}_drive.png) |")
open(os.path.join(out, "README.md"), "w").write("\n".join(lines) + "\n")
PY
exit $status
