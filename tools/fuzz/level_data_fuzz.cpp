// libFuzzer target for the level file reader: any input must either read
// into a level that keeps every limit of level_limits (so building it stays
// bounded), or be refused with a LevelDataError naming the file; nothing
// else (no crash, no other exception, no sanitizer report). Built by
// tools/fuzz/build.sh (the fuzz CMake preset).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/levels/level_data.hpp"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

bool inArea(const eng::Vec3& p) {
    namespace lim = content::level_limits;
    return std::abs(p.x) <= lim::kMaxHorizontal && std::abs(p.z) <= lim::kMaxHorizontal &&
           std::abs(p.y) <= lim::kMaxHeight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace lim = content::level_limits;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const content::LevelData level = content::parseLevel(text, "level_00.json");
        check(level.centreLine.size() >= 2 && level.centreLine.size() <= lim::kMaxRoutePoints);
        for (const auto& p : level.centreLine) check(inArea(p.position));
        check(level.gaps.size() <= lim::kMaxGaps && level.ramps.size() <= lim::kMaxRamps);
        check(level.failZones.size() <= lim::kMaxFailZones && level.props.size() <= lim::kMaxProps);
        const content::RoutePath path(level.centreLine);
        check(std::isfinite(path.length()) && path.length() <= lim::kMaxRouteLength * 1.001);
        for (float at : {level.start.at, level.checkpoint.at, level.finish.at}) {
            const eng::Vec3 p = path.pointAt(at * path.length());
            check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            check(std::isfinite(path.yawAt(at * path.length())));
        }
        if (level.coins) {
            const auto coins = content::coinDistances(*level.coins, path.length());
            check(coins.size() <= static_cast<std::size_t>(lim::kMaxCoinsPerRow));
        }
    } catch (const content::LevelDataError& e) {
        // Refused: the message names the file first.
        check(std::string(e.what()).rfind("level_00.json: ", 0) == 0);
    }
    return 0;
}
