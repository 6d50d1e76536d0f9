#!/usr/bin/env bash
# Screenshots of the cars for docs/: each car on the garage's turntable and
# each car driving level 0 under the autopilot, taken with the automation
# driver in a window. Uses DISPLAY, or a private Xvfb when it is not set. A
# run that fails is named on standard error with the game's log, and the
# script exits 1.
# Usage: tools/vehicle-screenshots.sh [path/to/offroad] [outdir] [level]
# (SEED=N picks the run's seed: the same weather each time, 6 by default)
set -u
source "$(dirname "$0")/lib/game-run.sh"
bin=${1:-build/release/offroad}; out=${2:-docs}; level=${3:-0}
export SDL_AUDIODRIVER=dummy
private_display 1280x720 || exit 1
status=0
run() {  # script
  local d; d=$(mktemp -d)
  printf '%s\n' "$1" > "$d/s.txt"
  game_run "vehicle pictures" 300 "$bin" ${ASSETS:+--assets-dir "$ASSETS"} --seed "${SEED:-6}" \
    --data-dir "$d/data" --width 1280 --height 720 --drive "$d/s.txt" || status=1
  rm -rf "$d"
}
menu='save int PrivacyPolicy 1
until active MainMenu = true 10
frames 30
click Canvas/DailyRewardDialogue/Panel/CloseButton
frames 2'
names=(pickup buggy truck)
garage="$menu
click Canvas/LevelsButton
until active Canvas/LevelButtons/Level1 = true 20
click Canvas/LevelButtons/Level1
click Canvas/NextButton
until active Canvas/VehicleSelection = true 30
frames 30"
for i in 0 1 2; do
  garage="$garage
screenshot $out/car_${names[$i]}_garage.png
click Canvas/VehicleSelection/NextButton
frames 30"
  run "save int SelectedVehicleNum $i
save int SelectedLevel $level
save int UnlockedLevelsCount $((level + 1))
$menu
click Canvas/ContinueButton
until active GameController = true 60
autopilot on
wait 7
screenshot $out/car_${names[$i]}_play.png
quit"
done
run "$garage
quit"
exit $status
