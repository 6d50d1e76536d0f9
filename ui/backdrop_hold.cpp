/*
 * Adds one hold to every camera without a target texture on enable, and gives back only those
 * holds on disable.
 */
#include "ui/backdrop_hold.hpp"

#include "engine/core/engine.hpp"

namespace game {

void BackdropHold::onEnable() {
    held_.clear();
    for (eng::Camera* c : engine().liveList<eng::Camera>()) {
        if (!c->targetTexture.empty()) continue;
        ++c->pictureHolds;
        held_.emplace_back(c);
    }
}

void BackdropHold::onDisable() {
    for (eng::Ref<eng::Camera>& c : held_) {
        // A camera gone since then yields null and is skipped.
        if (eng::Camera* camera = c.get(); camera && camera->pictureHolds > 0) --camera->pictureHolds;
    }
    held_.clear();
}

}  // namespace game
