#!/usr/bin/env bash
# Screenshots of the menus for docs/, taken with the automation driver in a
# window. Run under a display of 2400x2400 or more, e.g.
#   Xvfb :133 -screen 0 2400x2400x24 -nolisten tcp &  DISPLAY=:133 tools/menu-screenshots.sh
# Usage: tools/menu-screenshots.sh [path/to/offroad] [outdir]
set -u
bin=${1:-build/release/offroad}; out=${2:-docs}
export SDL_AUDIODRIVER=dummy
: "${DISPLAY:?set DISPLAY to an X display (Xvfb)}"
run() {  # name width height script
  local d; d=$(mktemp -d)
  printf '%s\n' "$4" > "$d/s.txt"
  timeout 90 "$bin" --data-dir "$d/data" --width "$2" --height "$3" --drive "$d/s.txt" 2>/dev/null | grep '"ok":false'
  rm -rf "$d"
}
menu='save int PrivacyPolicy 1
until active MainMenu = true 10
frames 30
click Canvas/DailyRewardDialogue/Panel/CloseButton
frames 2'
run main 1280 720 "$menu
screenshot $out/menu_main.png
click Canvas/SettingsButton
frames 2
screenshot $out/menu_settings.png
click Canvas/SettingsScreen/Panel/ControlsButton
frames 2
screenshot $out/menu_settings_steering.png
click Canvas/SettingsScreen/ControlsScreen/Panel/CloseButton
click Canvas/SettingsScreen/Panel/CloseButton
click Canvas/NewGameButton
frames 2
screenshot $out/menu_new_game.png
click Canvas/NewGameWarning/Panel/NoButton
key Escape
frames 2
screenshot $out/menu_exit.png
key Escape
save int UnlockedLevelsCount 6
click Canvas/LevelsButton
until active Canvas/LevelButtons/Level7/Lock = true 20
click Canvas/LevelButtons/Level3
frames 2
screenshot $out/menu_level_selection.png
quit"
run wide 2400 1080 "$menu
screenshot $out/menu_main_2400x1080.png
quit"
run tall 1080 2400 "$menu
screenshot $out/menu_main_1080x2400.png
save int UnlockedLevelsCount 6
click Canvas/LevelsButton
until active Canvas/LevelButtons/Level7/Lock = true 20
frames 2
screenshot $out/menu_level_selection_1080x2400.png
quit"
