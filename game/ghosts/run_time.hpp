#pragma once
// How run times and splits read on the screen.
#include <cstdint>
#include <string>

namespace game {

// "0:42.37", "12:05.00": minutes, seconds and hundredths.
std::string formatRunTime(uint32_t ms);
// A split against the ghost: "+1.24" when behind it, "−0.80" (a minus sign,
// U+2212) when ahead, "+0.00" level with it.
std::string formatSplit(int64_t deltaMs);

}  // namespace game
