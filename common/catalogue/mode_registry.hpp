#pragma once
// The game modes, in one registry: the mode rules of the gameplay scene
// (game/modes/mode_selection.hpp) and the mode panel of the main menu read
// the same entries. The position in the registry is the mode index saved
// as "SelectedMode"; any other saved value plays as free (entry 0).
//
// The mode panel's lock key of an entry is keys::lockKey(lockPrefix,
// lockId): every mode and every vehicle needs a key of its own.
#include <span>
#include <string_view>

namespace game {

// The game modes by their saved index.
enum class GameMode : int { Free = 0, Time = 1, Night = 2, Fuel = 3 };

// What a mode switches on in the gameplay scene; everything else stays off.
struct ModeSwitches {
    bool countdown = false;         // the countdown from three minutes, and the time pickups
    bool headLightsButton = false;  // the headlights button of the heads-up display
    bool nightLook = false;         // the night environment (the environment presets read it)
    bool fuel = false;              // the fuel gauge with normal consumption, and the fuel pickups
};

struct ModeEntry {
    GameMode mode = GameMode::Free;
    std::string_view name;
    int price = 0;  // coins; 0 or less: owned from the start
    std::string_view lockPrefix;
    int lockId = 0;
    ModeSwitches switchesOn;
};

// Every mode, in index order: entry i has mode i.
std::span<const ModeEntry> modeRegistry();

// The entry a saved index plays: its own, or free for an index outside the registry.
const ModeEntry& modeOfIndex(int index);

// The mode a saved index plays; an index outside the registry plays as free.
inline GameMode gameModeOfIndex(int index) {
    return modeOfIndex(index).mode;
}

}  // namespace game
