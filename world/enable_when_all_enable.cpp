/*
 * Tests the watched objects afresh on each late update and remembers nothing, so all must be
 * active at the same check; empty references never block.
 */
#include "world/enable_when_all_enable.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void EnableWhenAllEnable::lateUpdate() {
    bool all = true;
    for (const auto& o : ToCheck) {
        if (const eng::SceneObject* s = o.get()) all = all && s->activeSelf();
    }
    if (!all) return;
    for (const auto& o : ToEnable) {
        if (eng::SceneObject* s = o.get()) s->setActive(true);
    }
    if (SelfDestructAfter) object().destroy();
}

}  // namespace game
