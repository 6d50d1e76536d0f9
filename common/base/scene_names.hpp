#pragma once
// The names of the game's scenes: code refers to a scene only by one of these
// names (the scenes themselves are built in content/scenes/). The first
// scene of the build, the start animation, is the one scene whose name no
// game code uses.
#include <string_view>

namespace game::scenes {

// The loading scene that every ordinary scene change passes through.
inline constexpr std::string_view Loading = "ZELKInGameLoadingAnimated";
// Main menu, with the mode selection, settings and garage panels.
inline constexpr std::string_view MainMenu = "MainMenu";
// Level selection with level buttons, reached from the main menu's level button.
inline constexpr std::string_view LevelSelection = "LevelSelection";
// Level selection reached from the main menu's play-now button.
inline constexpr std::string_view LevelSelectionNew = "LevelSelectionNew";
// Vehicle selection.
inline constexpr std::string_view BikeSelection = "BikeSelection";
// The gameplay scene: every level side by side.
inline constexpr std::string_view Gameplay = "Gameplay";
// The product store.
inline constexpr std::string_view ProductPurchase = "ProductPurchase";

}  // namespace game::scenes
