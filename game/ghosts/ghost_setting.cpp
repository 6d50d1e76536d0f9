/*
 * Flips the saved GhostOff flag, then rereads it for the caption; 1 means off, and every other
 * value counts as on.
 */
#include "game/ghosts/ghost_setting.hpp"

#include "common/base/saved_keys.hpp"
#include "engine/core/engine.hpp"

namespace game {

void GhostSetting::ToggleGhost() {
    eng::Store& store = engine().store();
    store.setInt(keys::GhostOff, store.getInt(keys::GhostOff) == 1 ? 0 : 1);
    showCaption();
}

void GhostSetting::showCaption() {
    if (Caption) Caption->text = engine().store().getInt(keys::GhostOff) == 1 ? "Ghost: off" : "Ghost: on";
}

}  // namespace game
