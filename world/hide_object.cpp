/*
 * Switches off its own object; showing it again is left to other code.
 */
#include "world/hide_object.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void HideObject::Hide() {
    object().setActive(false);
}

}  // namespace game
