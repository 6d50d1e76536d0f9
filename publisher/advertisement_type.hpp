#pragma once
// The ad networks (and the two pseudo networks: no ad, the publisher's own
// icon ads). The settings document names a network by its lower-case
// document name; any name not listed is Admob.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

enum class AdvertisementType : std::int32_t {
    NONE = 0,
    Admob = 1,
    Chartboost = 2,
    TolviAd = 3,
    AppLovin = 4,
    AdColony = 5,
    Vungle = 6,
    IconAd = 7,
};

inline constexpr std::array<std::string_view, 8> kAdvertisementTypeNames = {
    "NONE", "Admob", "Chartboost", "TolviAd", "AppLovin", "AdColony", "Vungle", "IconAd",
};

// The enumeration name ("Vungle"); a value outside the list as its number.
std::string toString(AdvertisementType type);

// The network named in a document, compared without regard to letter case.
AdvertisementType adTypeFromName(std::string_view name);

}  // namespace game
