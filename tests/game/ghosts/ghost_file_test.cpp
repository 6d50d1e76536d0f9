// The ghost file: what is written reads back, a 20-minute run fits in 1 MB,
// and every file that cannot be raced is refused with its reason.
#include "game/ghosts/ghost_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/testing/harness.hpp"
#include "game/ghosts/run_time.hpp"

namespace {

// Builds a made-up but valid run of the given length. Its level, vehicle, mode and hash must agree
// with kSame, or the tests that expect a successful read would be refused.
game::GhostRecording recording(uint32_t seconds) {
    game::GhostRecording r;
    r.gameVersion = "1.2.3";
    r.levelHash = 0x1234567890abcdefull;
    r.level = 7;
    r.vehicle = 2;
    r.mode = 3;
    r.timeMs = seconds * 1000;
    // Exactly one checkpoint, at half time. The offsets used for patching rely on this, as each
    // further checkpoint would push the samples back by four bytes.
    r.checkpointMs = {r.timeMs / 2};
    // The extra one is the sample at time zero, so a run whose length is a whole number of
    // intervals has a sample at both ends.
    const uint32_t n = r.timeMs / game::kGhostSampleIntervalMs + 1;
    for (uint32_t i = 0; i < n; ++i) {
        game::GhostSample s;
        // The steps are multiples of an eighth, which a float holds exactly at this size, so the
        // round trip can be compared for equality.
        s.position = {2100.0f + i * 0.5f, 3.25f, -0.125f * i};
        // These components do not have unit length by themselves, and only a unit quaternion is a
        // plain rotation.
        s.rotation = glm::normalize(eng::Quat(0.9f, 0.1f * std::sin(i * 0.1f), 0.3f, 0.0f));
        s.frontWheel = eng::angleAxis(static_cast<float>(i % 360), {1, 0, 0});
        s.rearWheel = eng::angleAxis(static_cast<float>(i * 7 % 360), {1, 0, 0});
        r.samples.push_back(s);
    }
    return r;
}

// The values stand in the order hash, level, vehicle, mode, as the stale-file cases below also
// spell them out.
const game::GhostExpectation kSame{0x1234567890abcdefull, 7, 2, 3};

// Overwrites bytes in place at any alignment. The width comes from T, so callers name the type of
// the field, and nothing checks that the value fits before the end of the string.
template <class T>
void patch(std::string& bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// Re-seals a patched file with a correct checksum, so that only the patch is wrong.
void reseal(std::string& bytes) {
    // The checksum is the last four bytes and covers everything before them, so this has to run
    // after the patch.
    patch<uint32_t>(bytes, bytes.size() - 4,
                    game::ghostChecksum(std::string_view(bytes).substr(0, bytes.size() - 4)));
}

std::string written(const game::GhostRecording& r) {
    return game::encodeGhost(r);
}

}  // namespace

TEST(GhostFile, RoundTripKeepsTheHeaderAndThePoses) {
    const game::GhostRecording r = recording(30);
    const game::GhostReadResult back = game::decodeGhost(written(r), kSame);
    ASSERT_TRUE(back.recording) << back.error;
    const game::GhostRecording& g = *back.recording;
    EXPECT_EQ(g.gameVersion, "1.2.3");
    EXPECT_EQ(g.levelHash, r.levelHash);
    EXPECT_EQ(std::tie(g.level, g.vehicle, g.mode, g.timeMs), std::tie(r.level, r.vehicle, r.mode, r.timeMs));
    EXPECT_EQ(g.checkpointMs, r.checkpointMs);
    ASSERT_EQ(g.samples.size(), r.samples.size());
    // Every 97th sample is enough to cover the run from its start without comparing each pose.
    for (size_t i = 0; i < g.samples.size(); i += 97) {
        EXPECT_EQ(g.samples[i].position, r.samples[i].position) << "positions are kept exactly";
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product. The bound of 0.9999 allows a difference of about 1.6 degrees, as rotations need
        // not come back exactly.
        for (auto [a, b] : {std::pair{g.samples[i].rotation, r.samples[i].rotation},
                            std::pair{g.samples[i].frontWheel, r.samples[i].frontWheel},
                            std::pair{g.samples[i].rearWheel, r.samples[i].rearWheel}})
            EXPECT_GT(std::fabs(glm::dot(a, b)), 0.9999f) << "sample " << i;
    }
}

TEST(GhostFile, TwentyMinutesFitInUnderOneMegabyte) {
    const std::string bytes = written(recording(20 * 60));
    EXPECT_LT(bytes.size(), 1000u * 1000u);
    // The long run must also read back, so the decoder's own limits have to admit it.
    EXPECT_TRUE(game::decodeGhost(bytes, kSame).recording);
}

TEST(GhostFile, HostileAndStaleFilesAreRefusedWithTheReason) {
    const std::string good = written(recording(10));
    // The samples follow the header and the single four-byte checkpoint that recording() writes.
    const size_t firstSample = game::kGhostHeaderBytes + 4;
    struct Case {
        const char* name;
        std::function<void(std::string&)> spoil;
        game::GhostExpectation expected;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"empty", [](std::string& b) { b.clear(); }, kSame, "truncated"},
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }, kSame, "truncated"},
        {"one byte short", [](std::string& b) { b.pop_back(); }, kSame, "truncated"},
        {"bytes after the end", [](std::string& b) { b += "xx"; }, kSame, "after the end"},
        {"another kind of file", [](std::string& b) { b[0] = 'P'; }, kSame, "not a ghost file"},
        {"a flipped bit", [&](std::string& b) { b[firstSample + 5] ^= 0x10; }, kSame, "checksum"},
        {"another format version",
         [](std::string& b) {
             // Without the new checksum the file could be refused for its checksum, and the
             // version check would go untested. The other resealed cases work the same way.
             patch<uint16_t>(b, 4, 2);
             reseal(b);
         },
         kSame, "format version 2"},
        {"a changed level file", [](std::string&) {}, {0x99, 7, 2, 3}, "another version of the level file"},
        {"another vehicle's run", [](std::string&) {}, {kSame.levelHash, 7, 1, 3}, "vehicle 2"},
        {"a billion samples",
         [](std::string& b) {
             // The count claims far more samples than the bytes can hold, and the reason must name
             // the count itself.
             patch<uint32_t>(b, 40, 1'000'000'000u);
             reseal(b);
         },
         kSame, "1000000000 samples"},
        {"a run of no time",
         [](std::string& b) {
             patch<uint32_t>(b, 36, 0u);
             reseal(b);
         },
         kSame, "run time"},
        {"a checkpoint after the end",
         [](std::string& b) {
             // The run lasts 10,000 ms, so a checkpoint at 999,999 ms lies far past its end.
             patch<uint32_t>(b, game::kGhostHeaderBytes, 999'999u);
             reseal(b);
         },
         kSame, "after the run's end"},
        {"a NaN coordinate",
         [&](std::string& b) {
             patch<float>(b, firstSample + 4, std::numeric_limits<float>::quiet_NaN());
             reseal(b);
         },
         kSame, "not a place in the world"},
        {"a coordinate beyond the levels",
         [&](std::string& b) {
             // This number is finite, so a test for NaN alone would let it through; the coordinate
             // needs a range as well.
             patch<float>(b, firstSample, 1e30f);
             reseal(b);
         },
         kSame, "not a place in the world"},
        {"a rotation of zeros",
         [&](std::string& b) {
             // The rotation comes after the three position floats, 12 bytes into the sample.
             patch<uint64_t>(b, firstSample + 12, 0u);
             reseal(b);
         },
         kSame, "no rotation"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so no damage carries over to the next.
        std::string bytes = good;
        c.spoil(bytes);
        const game::GhostReadResult r = game::decodeGhost(bytes, c.expected);
        EXPECT_FALSE(r.recording) << c.name;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST(GhostFile, WritingReplacesTheFileWholeAndReadingFollowsNoLink) {
    eng::testing::Harness h;
    const auto file = game::ghostPath(h.dataDir(), 3, 0, 1);
    EXPECT_EQ(file.filename(), "level_03_v0_m1.ghost");
    // The path is made from 3, 0 and 1 while the contents say 7, 2 and 3. The read below still
    // succeeds, so it is the contents that are matched, not the file name.
    const game::GhostExpectation expected{kSame.levelHash, 7, 2, 3};

    game::GhostReadResult none = game::readGhostFile(file, expected);
    EXPECT_FALSE(none.recording);
    // A missing file gives no recording and an empty error, so a caller must look at both to tell
    // it from a refused one.
    EXPECT_EQ(none.error, "") << "no ghost yet is no fault";

    std::string error;
    ASSERT_TRUE(game::writeGhostFile(file, recording(20), &error)) << error;
    // The second run is shorter on purpose: writing over the old bytes without replacing the file
    // would leave a tail behind.
    ASSERT_TRUE(game::writeGhostFile(file, recording(12), &error)) << error;
    const game::GhostReadResult back = game::readGhostFile(file, expected);
    ASSERT_TRUE(back.recording) << back.error;
    EXPECT_EQ(back.recording->timeMs, 12000u) << "the second write replaced the first";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path(), file) << "no temporary file is left behind";

    const auto link = file.parent_path() / "link.ghost";
    // The link leads to a ghost that has just been read successfully, so only the link itself can
    // be the cause of the refusal.
    std::filesystem::create_symlink(file, link);
    const game::GhostReadResult viaLink = game::readGhostFile(link, expected);
    EXPECT_FALSE(viaLink.recording);
    EXPECT_EQ(viaLink.error, "a symbolic link");

    // A folder that cannot be written keeps the ghost it has.
    if (::geteuid() != 0) {
        // The folder stays readable but takes no new files. Root is not held back by these
        // permissions, which is why the block is skipped for it.
        std::filesystem::permissions(file.parent_path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(game::writeGhostFile(file, recording(5), &error));
        EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
        // Write access is given back so that the folder can be cleaned up afterwards.
        std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
        EXPECT_EQ(game::readGhostFile(file, expected).recording->timeMs, 12000u);
    }
}

TEST(RunTime, TimesAndSplitsReadAsOnTheScreen) {
    struct {
        uint32_t ms;
        const char* text;
    } const times[]{{0, "0:00.00"}, {42374, "0:42.37"}, {59996, "1:00.00"}, {725000, "12:05.00"}};
    // 59,996 ms rounds to 60.00 s and must carry into the minutes. Splitting off the minutes
    // before rounding would show 0:60.00.
    for (const auto& t : times) EXPECT_EQ(game::formatRunTime(t.ms), t.text) << t.ms;
    EXPECT_EQ(game::formatSplit(1240), "+1.24");
    // The sign is the true minus character U+2212, not a hyphen, so a search for "-" would not
    // find it.
    EXPECT_EQ(game::formatSplit(-800), "\u22120.80");
    EXPECT_EQ(game::formatSplit(0), "+0.00");
    // A split stays in seconds even beyond a minute, unlike a run time.
    EXPECT_EQ(game::formatSplit(-61004), "\u221261.00");
}
