/*
 * Ties a scene object to the Chartboost network client, which is initialised either as the object
 * wakes or through Recreate.
 */
#include "publisher/chartboost.hpp"

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "publisher/ad_initializer.hpp"
#include "publisher/chartboost_settings.hpp"
#include "publisher/networks/ad_network.hpp"

namespace game {

void Chartboost::awake() {
    if (!AdInitializer::AllowedChartboostInitialization()) {
        eng::log::info("Initialization of Charboost not Allowed Till Now From AdInitializer");
        return;
    }
    if (initializeOnWake_) Initialize();
}

void Chartboost::Initialize() {
    eng::log::info("Initialization of Charboost Allowed From AdInitializer, Finaly Calling Chartboost");
    // The id is read at this moment, so a settings document must be applied earlier to have
    // effect.
    AdNetworks::of(engine())
        .client(AdvertisementType::Chartboost)
        .initialise(ChartboostSettings::AndroidAppID());
}

Chartboost& Chartboost::Recreate(eng::Engine& engine) {
    for (Chartboost* old : engine.findObjectsOfType<Chartboost>()) old->object().destroy();
    eng::SceneObject& o = engine.createObject("Chartboost");
    engine.dontDestroyOnLoad(o);
    // With the flag cleared, awake leaves initialising to the explicit call below, whose exception
    // reaches the caller.
    Chartboost& c = o.add<Chartboost>([](Chartboost& n) { n.initializeOnWake_ = false; });
    c.Initialize();
    return c;
}

}  // namespace game
