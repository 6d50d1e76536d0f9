/*
 * Switches its pickup groups on and off together with the component itself, skipping references
 * that are empty or whose object is already destroyed.
 */
#include "game/modes/pickup_group_switch.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void PickupGroupSwitch::onEnable() {
    showPickups(true);
}

void PickupGroupSwitch::onDisable() {
    showPickups(false);
}

void PickupGroupSwitch::showPickups(bool on) {
    for (const eng::Ref<eng::SceneObject>& group : Pickups) {
        eng::SceneObject* o = group.get();
        if (o && !o->isDestroyed()) o->setActive(on);
    }
}

}  // namespace game
