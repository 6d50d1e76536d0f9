/*
 * The bicycle's own stunt state wins over others in the scene, which matters with several
 * bicycles.
 */
#include "engine/vehicles/bicycle/stunt_state.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace eng::bike {

StuntState* findStuntState(SceneObject& bicycle) {
    if (StuntState* s = bicycle.getInChildren<StuntState>()) return s;
    return bicycle.engine().findObjectOfType<StuntState>();
}

}  // namespace eng::bike
