#!/usr/bin/env bash
# Pictures of every screen at 1280x720 and 1080x2400 for docs/screens/, taken
# with the automation driver in a window, and their index page.
# Uses DISPLAY (a display of 2400x2400 or more), or a private Xvfb of that
# size when it is not set. A run that fails is named on standard error with
# the game's log, and the script exits 1.
# Usage: tools/screen-pictures.sh [path/to/offroad] [outdir]
set -u
source "$(dirname "$0")/lib/game-run.sh"
bin=${1:-build/release/offroad}; out=${2:-docs/screens}
export SDL_AUDIODRIVER=dummy
private_display 2400x2400 || exit 1
status=0
mkdir -p "$out"
run() {  # width height script (SIZE in the script is replaced by WxH)
  local d; d=$(mktemp -d)
  printf '%s\n' "${3//SIZE/$1x$2}" > "$d/s.txt"
  game_run "screens at $1x$2" 300 "$bin" --data-dir "$d/data" --width "$1" --height "$2" --drive "$d/s.txt" ||
    status=1
  rm -rf "$d"
}
shot() { printf 'frames 3\nscreenshot %s/%s_SIZE.png\n' "$out" "$1"; }

menus="save int TotalCoins 12500
save int TotalDiamonds 40
until active MainMenu = true 10
until active Notices/PrivacyDialogue = true 5
frames 30
$(shot notice_privacy)
click Notices/PrivacyDialogue/Panel/DoneButton
until active Canvas/DailyRewardDialogue = true 5
frames 40
$(shot daily_reward)
click Canvas/DailyRewardDialogue/Panel/CloseButton
until active Canvas/WatchVideoButton = true 10
$(shot main_menu)
click Canvas/SettingsButton
frames 40
$(shot settings)
click Canvas/SettingsScreen/Panel/ControlsButton
frames 40
$(shot settings_steering)
click Canvas/SettingsScreen/ControlsScreen/Panel/CloseButton
click Canvas/SettingsScreen/Panel/SoundButton
frames 40
$(shot settings_sound)
click Canvas/SettingsScreen/SoundScreen/Panel/CloseButton
click Canvas/SettingsScreen/Panel/HelpButton
frames 40
$(shot settings_help)
click Canvas/SettingsScreen/HelpScreen/Panel/CloseButton
click Canvas/SettingsScreen/Panel/CloseButton
click Canvas/GarageButton
frames 40
$(shot garage)
click Canvas/GarageScreen/Panel/CloseButton
click Canvas/ModesButton
frames 40
$(shot modes)
click Canvas/ModeSelectionScreen/Panel/CloseButton
click Canvas/NewGameButton
frames 40
$(shot new_game)
click Canvas/NewGameWarning/Panel/NoButton
key Escape
frames 40
$(shot exit_dialogue)
key Escape
click Canvas/WatchVideoButton
frames 5
$(shot ad_rewarded_video)
until active MainMenu = true 10
frames 400
save int UnlockedLevelsCount 6
click Canvas/LevelsButton
until active SelectionButtons = true 20
frames 5
$(shot level_selection)
click Canvas/LevelButtons/Level3
click Canvas/NextButton
until active Canvas/VehicleSelection = true 20
frames 20
$(shot vehicle_selection)
scene ProductPurchase
until active Canvas/Store = true 20
frames 5
$(shot store)
scene LevelSelectionNew
until active SelectionButtons = true 20
frames 5
$(shot level_selection_new)
quit"

play="save int PrivacyPolicy 1
until active MainMenu = true 10
save int SelectedLevel 0
save int SelectedVehicleNum 0
save string ZELKSceneToLoadName Gameplay
scene ZELKInGameLoadingAnimated
frames 40
$(shot loading)
until active GameController = true 30
frames 60
$(shot hud_tutorial)
click HUD/CameraButton
frames 10
$(shot hud_first_person)
click HUD/CameraButton
click HUD/PauseButton
frames 5
$(shot pause)
click Screens/PauseScreen/Panel/ResumeButton
key Escape
frames 5
$(shot exit_level)
key Escape
autopilot on
wait 6
$(shot hud_driving)
until active Screens/RandomCardScreen = true 200
frames 5
$(shot card_gift)
click Screens/RandomCardScreen/Panel/Card2
frames 5
$(shot card_gift_given)
click Screens/RandomCardScreen/Panel/DoneButton
frames 5
$(shot level_complete)
save int SelectedMode 2
save int SelectedLevel 3
save int SelectedVehicleNum 3
scene Gameplay
until active GameController = true 30
frames 60
$(shot hud_night_bicycle)
save int SelectedMode 3
save int SelectedVehicleNum 1
scene Gameplay
until active GameController = true 30
frames 60
$(shot hud_fuel)
save int SelectedMode 1
save int SelectedVehicleNum 4
scene Gameplay
until active GameController = true 30
frames 60
$(shot hud_time_motorbike)
quit"

for size in "1280 720" "1080 2400"; do
  # shellcheck disable=SC2086
  run $size "$menus"
  # shellcheck disable=SC2086
  run $size "$play"
done

# The index page: every picture, landscape beside portrait.
{
  echo "# Every screen"
  echo
  echo "Taken by \`tools/screen-pictures.sh\` at 1280×720 and 1080×2400."
  echo
  echo "| screen | 1280×720 | 1080×2400 |"
  echo "|---|---|---|"
  for f in "$out"/*_1280x720.png; do
    name=$(basename "$f" _1280x720.png)
    echo "| ${name//_/ } | ![${name} at 1280×720](${name}_1280x720.png) | ![${name} at 1080×2400](${name}_1080x2400.png) |"
  done
} > "$out/README.md"
exit $status
