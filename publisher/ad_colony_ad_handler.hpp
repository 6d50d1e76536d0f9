#pragma once
// The AdColony network's handler: its callbacks, its configuration with the
// network's sample options, and the interstitial and currency requests
// that the ad placement policy plays through.
//
// Class-wide: the ad layer's initialisation runs InitializeAdColony and
// ConfigureAds; a handler placed in a scene runs both again when it starts.
// `Ad`, the received interstitial, is the client's ready interstitial.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine_service.hpp"

namespace game {

// What ConfigureAds hands to the client: the application id, the zone list,
// the orientation and the network's fixed sample options.
struct AdColonyAppOptions {
    std::string AppId;
    std::vector<std::string> Zones;  // interstitial zone, currency zone
    int Orientation = 0;             // 2: all orientations
    std::string UserId;
    std::map<std::string, std::string> Options;
    struct UserMetadata {
        int Age = 0;
        std::string Gender;
        std::vector<std::string> Interests;
        double Latitude = 0.0;
        double Longitude = 0.0;
        std::string ZipCode;
        int HouseholdIncome = 0;
        std::string MaritalStatus;
        std::string EducationLevel;
        std::map<std::string, std::string> Metadata;
    } Metadata;
};

class AdColonyAdHandler : public eng::Behaviour<AdColonyAdHandler> {
public:
    static constexpr std::string_view kTypeName = "AdColonyAdHandler";

    // Class-wide state: one per engine.
    struct ClassWide : eng::EngineService {
        bool configured = false;
        AdColonyAppOptions options;
    };

    void start() override;

    static void InitializeAdColony();
    static void ConfigureAds();
    static void RequestAdInter();
    static void RequestAdCurrency();
    static bool HasPreloadedInter();
    // Shows the held interstitial (true when it was shown); without one it
    // requests an interstitial.
    static bool PlayAd();

    // The configuration ConfigureAds handed to the client; empty before.
    static const AdColonyAppOptions& Configured();
};

}  // namespace game
