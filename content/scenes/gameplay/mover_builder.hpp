#pragma once
// The moving and reacting props of a level (its "movers", "water",
// "rampZones" and "switches"), and the water spray every vehicle carries.
#include "content/scenes/gameplay/scene_parts.hpp"

namespace content::gameplay {

// Builds level `index`'s props under its checkpoint group `group`, so they
// move, collide and react only while the level is in play.
void buildMovers(eng::Scene& scene, BuildState& state, int index, eng::SceneObject& group);

// Gives `vehicle` its spray: drops at its wheels that a water zone turns on
// ("StartSplashes") and off ("StopSplashes"). A vehicle whose wheel
// particles throw spray already (the cars) is left as it is.
void addWaterSpray(eng::Scene& scene, eng::SceneObject& vehicle);

}  // namespace content::gameplay
