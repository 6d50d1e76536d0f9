#pragma once
// The ghost file: the recording of the best run of one level with one
// vehicle in one mode, kept in ghosts/ of the data folder.
//
// Layout, little-endian, no padding:
//   offset size
//        0    4  magic "ORGH"
//        4    2  format version (kGhostFormatVersion)
//        6    2  sample interval, milliseconds (50: 20 samples a second)
//        8   16  game version that wrote the file, NUL-padded text
//       24    8  level file hash (FNV-1a 64 of the level file's bytes)
//       32    2  level index
//       34    1  vehicle index
//       35    1  mode index
//       36    4  run time, milliseconds of game time
//       40    4  sample count N
//       44    2  checkpoint count C
//       46    2  reserved, 0
//       48  4*C  checkpoint times, milliseconds since the run's start
//        .  36*N samples: position x y z (float32), rotation x y z w, the
//                front wheel's and the rear wheel's local rotation x y z w
//                (each a unit quaternion, int16 of 1/32767)
//        .    4  CRC-32 of every byte before it
// A 20-minute run is 24,000 samples: 864 kB.
//
// Reading refuses, with the reason, anything that is not such a file whole:
// too short or long for its counts, a bad checksum, another format version,
// a level file that changed since, counts beyond any real run (more than two
// hours, more samples than its time holds) and coordinates that are not
// finite or lie beyond the levels.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace game {

inline constexpr uint16_t kGhostFormatVersion = 1;
inline constexpr uint16_t kGhostSampleIntervalMs = 50;
inline constexpr uint32_t kGhostMaxRunMs = 2 * 60 * 60 * 1000;  // two hours
inline constexpr uint16_t kGhostMaxCheckpoints = 64;
inline constexpr float kGhostMaxCoordinate = 100000.0f;  // 100 km; the levels span 30 km
inline constexpr size_t kGhostHeaderBytes = 48;
inline constexpr size_t kGhostSampleBytes = 36;

struct GhostSample {
    eng::Vec3 position{0.0f};
    eng::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Quat frontWheel{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Quat rearWheel{1.0f, 0.0f, 0.0f, 0.0f};
};

struct GhostRecording {
    std::string gameVersion;
    uint64_t levelHash = 0;
    int level = 0;
    int vehicle = 0;
    int mode = 0;
    uint32_t timeMs = 0;
    std::vector<uint32_t> checkpointMs;
    std::vector<GhostSample> samples;  // sample i at i * kGhostSampleIntervalMs
};

// The version of the game this build is, as ghost files are stamped with it.
std::string_view gameVersion();

// FNV-1a 64 of the file's bytes; 0 when it cannot be read.
uint64_t levelFileHash(const std::filesystem::path& file);

// ghosts/level_<NN>_v<vehicle>_m<mode>.ghost under the data folder.
std::filesystem::path ghostPath(const std::filesystem::path& dataFolder, int level, int vehicle, int mode);

std::string encodeGhost(const GhostRecording& recording);
// The CRC-32 a ghost file ends with, of `bytes` (every byte before it).
uint32_t ghostChecksum(std::string_view bytes);

struct GhostReadResult {
    std::optional<GhostRecording> recording;
    std::string error;  // why it was refused, when it was
};

// Decodes `bytes`. With `expected` given, the file must be for that level
// file hash, level, vehicle and mode.
struct GhostExpectation {
    uint64_t levelHash = 0;
    int level = 0;
    int vehicle = 0;
    int mode = 0;
};
GhostReadResult decodeGhost(std::string_view bytes, const std::optional<GhostExpectation>& expected = {});

// Reads the file (without following a symbolic link, at most the largest
// size a real run can have); a missing file is no error and no recording.
GhostReadResult readGhostFile(const std::filesystem::path& file, const GhostExpectation& expected);

// Writes the file whole or not at all: a temporary file beside it (created
// new, never through a symbolic link), synced, then renamed over it. False
// with the reason in `error`.
bool writeGhostFile(const std::filesystem::path& file, const GhostRecording& recording, std::string* error);

}  // namespace game
