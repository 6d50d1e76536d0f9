// libFuzzer target for the ghost file reader: any input must either read
// into a recording that keeps the reader's promises (finite places within
// the levels, unit rotations, no more samples than its time holds,
// checkpoints within the run) or be refused with a reason; nothing else (no
// crash, no exception, no sanitizer report, no allocation beyond the input's
// size). A recording read back is written and read again to the same.
// Built by tools/fuzz/build.sh.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ghosts/ghost_file.hpp"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const game::GhostReadResult r = game::decodeGhost(bytes);
    if (!r.recording) {
        check(!r.error.empty());
        return 0;
    }
    const game::GhostRecording& g = *r.recording;
    check(g.timeMs > 0 && g.timeMs <= game::kGhostMaxRunMs);
    check(!g.samples.empty() && g.samples.size() <= g.timeMs / game::kGhostSampleIntervalMs + 2);
    check(g.samples.size() * game::kGhostSampleBytes <= size);
    for (uint32_t t : g.checkpointMs) check(t <= g.timeMs);
    for (const game::GhostSample& s : g.samples) {
        for (float c : {s.position.x, s.position.y, s.position.z})
            check(std::isfinite(c) && std::fabs(c) <= game::kGhostMaxCoordinate);
        for (const eng::Quat& q : {s.rotation, s.frontWheel, s.rearWheel})
            check(std::fabs(glm::length(q) - 1.0f) < 1e-3f);
    }
    const game::GhostReadResult again = game::decodeGhost(game::encodeGhost(g));
    check(again.recording && again.recording->samples.size() == g.samples.size() &&
          again.recording->timeMs == g.timeMs);
    return 0;
}
