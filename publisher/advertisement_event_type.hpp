#pragma once
// The game events the ad layer answers. The settings document names an
// event by its lower-case document name; any other name is Default, which
// no game event asks for.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

enum class AdvertisementEventType : std::int32_t {
    Default = 0,
    GameStart = 1,
    PlayButtonPress = 2,
    SelectionScene = 3,
    GameplayStart = 4,
    GamePause = 5,
    GameComplete = 6,
    GameFail = 7,
    GameplayHome = 8,
    MainMenuExitDialogue = 9,
    GameplayExitDialogue = 10,
};

inline constexpr std::array<std::string_view, 11> kAdvertisementEventTypeNames = {
    "Default",
    "GameStart",
    "PlayButtonPress",
    "SelectionScene",
    "GameplayStart",
    "GamePause",
    "GameComplete",
    "GameFail",
    "GameplayHome",
    "MainMenuExitDialogue",
    "GameplayExitDialogue",
};

// The enumeration name ("GamePause"); a value outside the list as its number.
std::string toString(AdvertisementEventType type);

// The event named in a document, compared without regard to letter case.
AdvertisementEventType adEventTypeFromName(std::string_view name);

}  // namespace game
