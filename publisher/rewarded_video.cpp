/*
 * Asks the ad layer after each frame's updates whether a video is ready, mirrors the answer in
 * UI's active state and hands a press on to AdInitializer.
 */
#include "publisher/rewarded_video.hpp"

#include "engine/core/scene_object.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

void WatchVideoGetCoins::declareOperations(eng::Operations<WatchVideoGetCoins>& ops) {
    ops.add("WatchVideoAndGetCoins", &WatchVideoGetCoins::WatchVideoAndGetCoins);
}

void WatchVideoGetCoins::lateUpdate() {
    if (!UI) return;
    CanShow = AdInitializer::CanShowTolviAdIncentivized();
    // Compares with the object's real state, so a change made elsewhere is corrected too.
    if (UI->activeSelf() != CanShow) UI->setActive(CanShow);
}

void WatchVideoGetCoins::WatchVideoAndGetCoins() {
    AdInitializer::ShowTolviAdIncentivizedGetCoins();
}

}  // namespace game
