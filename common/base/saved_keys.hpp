#pragma once
// Every key of the saved-progress store, in one place.
//
// The store is the only channel between scenes and the only state that
// survives a restart. Each key is used with one kind only (noted beside it);
// a missing key reads 0, 0.0 or "" and no code asks whether a key exists.
// Keys built at run time (lock keys, product counts, theme colours, ad skip
// counters) are made by the builders at the end of this file.
#include <array>
#include <string>
#include <string_view>

namespace game::keys {

// --- level progress
// All int: the 0-based level played, the number of playable levels (0 .. n-1), the level count
// (the level data's: common/catalogue/level_catalogue.hpp).
// Read "SelectedLevel" and "UnlockedLevelsCount" through game/core/level_progress.hpp, which keeps
// them in range.
inline constexpr std::string_view SelectedLevel = "SelectedLevel";
inline constexpr std::string_view UnlockedLevelsCount = "UnlockedLevelsCount";
inline constexpr std::string_view TotalLevels = "TotalLevels";

// --- choices for the next run
// int: a mode index of common/catalogue/mode_registry.hpp (0 free 1 time 2 night 3 fuel).
inline constexpr std::string_view SelectedMode = "SelectedMode";
// int: a 0-based index of common/catalogue/vehicle_table.hpp.
inline constexpr std::string_view SelectedVehicleNum = "SelectedVehicleNum";
inline constexpr std::string_view NewGamePlay = "NewGamePlay";  // int, 1 new game, 0 continue

// --- tutorial
inline constexpr std::string_view DrivingTutorialDone = "DrivingTutorialDone";  // int, 1 once completed

// --- wallet
// Both int. Read and change them only through readBalance and addToBalance
// (common/base/wallet.hpp), which keep a balance within 0 .. INT32_MAX.
inline constexpr std::string_view TotalCoins = "TotalCoins";
inline constexpr std::string_view TotalDiamonds = "TotalDiamonds";

// --- settings
inline constexpr std::string_view Controls = "Controls";  // int, 0 buttons 1 wheel 2 tilt
// Both float, 0 .. 1: the music and the effects volume. "SoundVolumesSaved" (int) is 1 once the
// player set either, so a fresh install plays both at full volume. Read and write them through
// frontend/sound_volumes.hpp.
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view EffectsVolume = "EffectsVolume";
inline constexpr std::string_view SoundVolumesSaved = "SoundVolumesSaved";

// --- runs against the clock and their ghosts
// int, 1 hides the ghost of the best run (Settings "Ghost: on / off"); missing shows it.
inline constexpr std::string_view GhostOff = "GhostOff";
// int, 1 once "Race your ghost" was pressed: the next run shows the ghost even
// with GhostOff set; the run takes it back to 0.
inline constexpr std::string_view GhostRaceNext = "GhostRaceNext";

// int, the sun's shadows: 0 high (also when missing), 1 low, 2 off.
inline constexpr std::string_view Shadows = "Shadows";

// --- scene flow
inline constexpr std::string_view ZELKSceneToLoadName = "ZELKSceneToLoadName";  // string
inline constexpr std::string_view ProductBackScene = "ProductBackScene";        // string

// --- daily reward
inline constexpr std::string_view LastSavedTime = "LastSavedTime";                            // string, date
inline constexpr std::string_view NextDailyRewardToShowIndex = "NextDailyRewardToShowIndex";  // int
inline constexpr std::string_view DailyRewardToShowNow = "DailyRewardToShowNow";              // int, -1 none

// --- rating prompt
// LastLaunchTime and DayBasedRatingTimeStart are date strings; the others are int.
inline constexpr std::string_view LaunchedCount = "LaunchedCount";
inline constexpr std::string_view LastLaunchTime = "LastLaunchTime";
inline constexpr std::string_view DayBasedRatingTimeStart = "DayBasedRatingTimeStart";
inline constexpr std::string_view RatingSystemDisabled = "RatingSystemDisabled";
inline constexpr std::string_view DayBasedRatingRemindMeLatterStarted = "DayBasedRatingRemindMeLatterStarted";
inline constexpr std::string_view LaunchCountRemindMeLatterStarted = "LaunchCountRemindMeLatterStarted";

// Rating event counters (int): the event's own name is the key.
inline constexpr std::string_view MainMenuExit = "MainMenuExit";
inline constexpr std::string_view GameplayExit = "GameplayExit";
inline constexpr std::string_view StartButtonPress = "StartButtonPress";
inline constexpr std::string_view GameStart = "GameStart";
inline constexpr std::string_view GameComplete = "GameComplete";
inline constexpr std::string_view GameFail = "GameFail";
inline constexpr std::string_view AnyCoinPurchase = "AnyCoinPurchase";
inline constexpr std::array<std::string_view, 7> RatingEventCounters{
    MainMenuExit, GameplayExit, StartButtonPress, GameStart, GameComplete, GameFail, AnyCoinPurchase};

// --- advertising and notices
inline constexpr std::string_view PrivacyPolicy = "PrivacyPolicy";            // int
inline constexpr std::string_view UpdateDialogueSkip = "UpdateDialogueSkip";  // int

// --- keys built at run time

// Lock key of a vehicle or mode (int, 1 = owned): its prefix followed by its id in decimal.
inline std::string lockKey(std::string_view prefix, int id) {
    return std::string(prefix) + std::to_string(id);
}

// Best completed run of a level with a vehicle in a mode (int, milliseconds of
// game time; missing: no completed run yet): "BestTime_L<level>_V<vehicle>_M<mode>".
inline std::string bestTimeKey(int level, int vehicle, int mode) {
    return "BestTime_L" + std::to_string(level) + "_V" + std::to_string(vehicle) + "_M" +
           std::to_string(mode);
}

// Units of a store product held (int).
inline std::string productKey(int productId) {
    return "Product" + std::to_string(productId);
}

// One channel (float, 0 .. 1) of an interface theme colour.
inline constexpr std::string_view MainColor = "MainColor";
inline constexpr std::string_view SecondaryColor = "SecondaryColor";
inline constexpr std::string_view TextColor = "TextColor";
inline constexpr std::string_view SecondaryTextColor = "SecondaryTextColor";
inline constexpr std::array<std::string_view, 4> ThemeColours{MainColor, SecondaryColor, TextColor,
                                                              SecondaryTextColor};
inline constexpr std::array<char, 4> ColourChannels{'R', 'G', 'B', 'A'};
inline std::string colourKey(std::string_view colour, char channel) {
    return std::string(colour) + channel;
}

// Occurrences of an ad event answered without an ad (int).
inline std::string skipCountKey(std::string_view adEventName) {
    return std::string(adEventName) + "SkipCount";
}

}  // namespace game::keys
