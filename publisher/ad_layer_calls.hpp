#pragma once
// Calls shared by the ad layer's placement decision (ad_placement.cpp) and
// its network start-up (ad_initializer.cpp).
#include <fmt/format.h>

#include <exception>
#include <string>
#include <string_view>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "publisher/ad_layer_hooks.hpp"
#include "publisher/advertisement_type.hpp"
#include "publisher/networks/ad_network.hpp"

namespace game::ad_layer {

inline std::string number(float v) {
    return fmt::format("{}", v);
}

inline AdNetworkClient& network(AdvertisementType type) {
    return AdNetworks::current().client(type);
}

inline AdLayerHooks& layerHooks() {
    return eng::currentService<AdLayerHooks>();
}

// Runs one network call; a failure is logged, never passed on.
template <class F>
inline void guarded(std::string_view what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        eng::log::warning(std::string(what) + " failed: " + eng::log::outside(e.what()));
    } catch (...) {
        eng::log::warning(std::string(what) + " failed");
    }
}

}  // namespace game::ad_layer
