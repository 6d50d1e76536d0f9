#pragma once
// What the bicycle kit asks of the game's stunt controller: whether a stunt
// that throws the bicycle around (a flip, a spin) is running right now.
//
// The game's pedalling component derives from StuntState and answers from
// its own stunt flag. While stuntActive() is true the kit declares no crash
// from the bicycle's tilt, skips its coasting step and skips its fore-aft
// centre-of-mass reset. The kit reads it every physics step.
#include "engine/core/component.hpp"

namespace eng::bike {

class StuntState : public Component {
public:
    virtual bool stuntActive() const = 0;
};

// Finds the stunt state for a bicycle: on the bicycle's object or below it,
// else anywhere in the scene (null when there is none).
StuntState* findStuntState(SceneObject& bicycle);

}  // namespace eng::bike
