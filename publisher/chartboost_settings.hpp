#pragma once
// The Chartboost client's own identifiers record. The advertisement settings
// document sets the Android application id and signature for the run.
// Class-wide state, one set per engine (ClassWide); the accessors reach the
// current engine's.
#include <string>

#include "engine/core/engine_service.hpp"

namespace game {

class ChartboostSettings {
public:
    // Placeholders until a settings document gives the publisher's own ids.
    static constexpr const char* kPlaceholderAppID = "5f2b9c41e7a3d86b04c1f9a2";
    static constexpr const char* kPlaceholderAppSignature = "8c3e1f7a9b2d4e6f0a1c3e5b7d9f1a3c5e7b9d1f";

    struct ClassWide : eng::EngineService {
        std::string AndroidAppID = kPlaceholderAppID;
        std::string AndroidAppSignature = kPlaceholderAppSignature;
    };

    static std::string& AndroidAppID();
    static std::string& AndroidAppSignature();
};

}  // namespace game
