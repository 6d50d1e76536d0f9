#pragma once
// Putting the driven vehicle back at a marker: the fall catcher after the
// checkpoint, the recovery of a stuck vehicle, the restart at the start.
#include "engine/core/scene_object.hpp"

namespace game {

// Copies the marker's position and then its rotation onto the vehicle. A
// bicycle's crash that was declared and not yet handled is called off (a dive
// into a gap tilts it past its crash angles on the way down), so the rider
// rides on from the marker instead of crashing there 2 s after the tilt.
void putBack(eng::SceneObject& vehicle, const eng::SceneObject& marker);

}  // namespace game
