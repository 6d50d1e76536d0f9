/*
 * Rounds milliseconds to the nearest hundredth before splitting them into units, so carries pass
 * on: 59996 ms becomes 6000 hundredths and reads "1:00.00".
 */
#include "game/ghosts/run_time.hpp"

#include <fmt/format.h>

namespace game {

std::string formatRunTime(uint32_t ms) {
    const uint32_t hundredths = (ms + 5) / 10;
    return fmt::format("{}:{:02}.{:02}", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

std::string formatSplit(int64_t deltaMs) {
    const int64_t magnitude = (deltaMs < 0 ? -deltaMs : deltaMs) + 5;
    return fmt::format("{}{}.{:02}", deltaMs < 0 ? "\u2212" : "+", magnitude / 1000, magnitude / 10 % 100);
}

}  // namespace game
