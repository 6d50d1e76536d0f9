/*
 * Forwards each enable as one named message, skipped when the target or name is empty.
 */
#include "world/message_on_enable.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void MessageOnEnable::onEnable() {
    if (eng::SceneObject* t = target.get(); t && !operation.empty()) t->sendMessage(operation);
}

}  // namespace game
