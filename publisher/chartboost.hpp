#pragma once
// The Chartboost client object. It initialises the network's client when it
// wakes, but only once the ad layer allows it (AdInitializer's
// AllowedChartboostInitialization, set when the networks are initialised);
// one that wakes earlier, such as the one the first scene carries, says so
// and stays uninitialised. The ad layer's initialisation destroys any that
// exists and creates a new one, which then initialises the client.
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class Chartboost : public eng::Behaviour<Chartboost> {
public:
    static constexpr std::string_view kTypeName = "Chartboost";

    void awake() override;
    // Initialises the network's client (throws when the network fails to).
    void Initialize();

    // Replaces any client object with a new one in the persistent scene and
    // initialises the client through it (the ad layer's initialisation, which
    // catches and logs a failure).
    static Chartboost& Recreate(eng::Engine& engine);

private:
    bool initializeOnWake_ = true;
};

}  // namespace game
