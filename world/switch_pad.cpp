/*
 * A one-way latch whose whole state lives in the active flags of its two lamp objects.
 */
#include "world/switch_pad.hpp"

#include "common/base/tags.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

bool SwitchPad::pressed() const {
    // An unset or vanished lamp reads as not pressed.
    const eng::SceneObject* l = lit.get();
    return l && l->activeSelf();
}

void SwitchPad::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag(tags::Player)) return;
    if (eng::SceneObject* l = lit.get()) l->setActive(true);
    if (eng::SceneObject* u = unlit.get()) u->setActive(false);
}

}  // namespace game
