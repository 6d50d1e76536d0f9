#include "common/catalogue/mode_registry.hpp"

namespace game {
namespace {

// mode, name, price, lock prefix and id, switches {countdown, headlights button, night look, fuel}
const ModeEntry kModes[] = {
    {GameMode::Free, "Free", 0, "Mode", 0, {}},
    {GameMode::Time, "Time", 500, "Mode", 1, {.countdown = true}},
    {GameMode::Night, "Night", 1000, "Mode", 2, {.headLightsButton = true, .nightLook = true}},
    {GameMode::Fuel, "Fuel", 1500, "Mode", 3, {.fuel = true}},
};

}  // namespace

std::span<const ModeEntry> modeRegistry() {
    return kModes;
}

const ModeEntry& modeOfIndex(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kModes))) return kModes[0];
    return kModes[index];
}

}  // namespace game
