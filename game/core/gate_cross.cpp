/*
 * Disables GateAnim on contact with a Player-tagged object; nothing here enables it again.
 */
#include "game/core/gate_cross.hpp"

#include "common/base/tags.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void GateCross::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag(tags::Player) && GateAnim) GateAnim->setEnabled(false);
}

}  // namespace game
