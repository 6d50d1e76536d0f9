#include "controls/tyre_spin.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace controls {

void TyreSpin::lateUpdate() {
    if (x == 0.0f && y == 0.0f && z == 0.0f) return;
    const float step = speed * engine().clock().deltaTime();
    eng::SceneObject& o = object();
    // About the object's own axes: the turn is applied on the local side.
    o.setLocalRotation(o.localRotation() * eng::fromEuler({x * step, y * step, z * step}));
}

}  // namespace controls
