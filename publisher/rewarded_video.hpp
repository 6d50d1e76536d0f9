#pragma once
// The watch-video button: shown exactly while the TolviAd network has a
// rewarded video ready (checked after every frame's updates); pressing it
// shows the video, and a video watched to the end credits
// AdInitializer::kRewardCoins coins (AdInitializer::ShowTolviAdIncentivizedGetCoins).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class WatchVideoGetCoins : public eng::Behaviour<WatchVideoGetCoins> {
public:
    static constexpr std::string_view kTypeName = "WatchVideoGetCoins";

    eng::Ref<eng::SceneObject> UI;
    bool CanShow = false;

    void start() override { lateUpdate(); }
    void lateUpdate() override;
    void WatchVideoAndGetCoins();

    static void declareOperations(eng::Operations<WatchVideoGetCoins>& ops);
};

}  // namespace game
