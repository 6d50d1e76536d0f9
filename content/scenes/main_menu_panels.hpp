#pragma once
// The main menu's garage and mode panels, built into the content slot the
// main menu gives them (`parent`: an empty rectangle inside the panel the
// menu shows and hides). Their dialogues go on the canvas at the root of
// `parent`, over the whole screen.
//
// The garage (MainMenuGarage over the vehicle table, the vehicles on a
// turntable): browse, buy with coins, select; selecting hands over to a small
// level choice (play the saved level, or pick one) in the same slot.
// The mode panel (ModeSelectionController over the mode registry): one entry
// per mode with its price, a buy button on locked ones.
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace game {
class MainMenuController;
class SoundController;
}  // namespace game

namespace content {

// Returns the garage's own object (the one carrying MainMenuGarage).
eng::SceneObject& buildGaragePanel(eng::Scene& scene, eng::SceneObject& parent,
                                   game::MainMenuController& menu, game::SoundController& sound);

// Returns the mode panel's own object (the one carrying ModeSelectionController).
eng::SceneObject& buildModePanel(eng::Scene& scene, eng::SceneObject& parent, game::MainMenuController& menu,
                                 game::SoundController& sound);

}  // namespace content
