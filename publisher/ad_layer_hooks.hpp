#pragma once
// Where the ad layer hands over to the publisher features built beside it
// (the icon ads, the rating prompt, the notices), so the ad layer does not
// depend on their classes. Each feature sets its hook when it is installed
// or when its component wakes; the ad layer calls it at the Part's moment.
//
//  - showIconAd: spawn one icon ad (an ad event with an IconAd candidate).
//    Unset: the ad layer clones AdInitializer::IconAdGO of `intance`, if set.
//  - rateEvent: count a rating event ("GameFail", "StartButtonPress" ...).
//    Unset: the event's counter (saved key: its name) is raised by one, so
//    no occurrence is lost before the rating prompt exists.
//  - decideNotices: decide which notices this run shows, when the networks
//    are initialised. Unset: nothing is decided.
#include <functional>
#include <string_view>

#include "engine/core/engine_service.hpp"

namespace game {

class AdInitializer;

struct AdLayerHooks : eng::EngineService {
    std::function<void(AdInitializer&)> showIconAd;
    std::function<void(std::string_view)> rateEvent;
    std::function<void()> decideNotices;
};

}  // namespace game
