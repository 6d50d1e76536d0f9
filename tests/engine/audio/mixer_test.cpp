// The mixer rendered offline, buffer by buffer as the device asks for it: a
// scripted drive (an engine revving, bursts of coins, a skid switched on and
// off, a splash) never reaches full scale and never steps at a buffer
// boundary; voices fade in and out; the music ducks under the effects.
#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/clip_library.hpp"

namespace {

using eng::audio::Bus;
using eng::audio::Clip;
using eng::audio::ClipLibrary;
using eng::audio::Mixer;
using eng::audio::Voice;

constexpr size_t kBuffer = 1024;

// Renders `buffers` device buffers, calling `script(buffer index)` before each.
template <class Script>
std::vector<float> render(Mixer& m, int buffers, Script script) {
    std::vector<float> left;
    std::vector<float> stereo(kBuffer * 2);
    for (int b = 0; b < buffers; ++b) {
        script(b);
        m.mix(stereo.data(), kBuffer);
        for (size_t f = 0; f < kBuffer; ++f) left.push_back(stereo[2 * f]);
    }
    return left;
}

// Boundaries where the signal jumps: the second difference there (a jump
// shows there and, mirrored, one sample on) is more than twice any other
// within 16 samples. Tones and noise rarely do that; a gain or rate step does.
int boundaryClicks(const std::vector<float>& s) {
    auto d2 = [&](size_t i) { return std::fabs(s[i] - 2.0f * s[i - 1] + s[i - 2]); };
    int clicks = 0;
    for (size_t b = kBuffer; b + 17 < s.size(); b += kBuffer) {
        float around = 0.0f;
        for (size_t i = b - 16; i <= b + 16; ++i)
            if (i != b && i != b + 1) around = std::max(around, d2(i));
        if (d2(b) > 2.0f * around + 1e-4f) ++clicks;
    }
    return clicks;
}

float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Mixer, AScriptedDriveStaysBelowFullScaleWithoutBoundaryClicks) {
    ClipLibrary clips;
    Mixer m;
    const Voice idle = m.start(clips.share("EnginePickupIdle"), true, 0.3f, 0.7f);
    const Voice high = m.start(clips.share("EnginePickupHigh"), true, 0.0f, 0.7f);
    Voice skid;
    // 12 s: the throttle opens and closes twice, coins land in bursts on
    // the engine at full revs, the skid comes and goes, a splash at the end.
    const std::vector<float> out = render(m, 520, [&](int b) {
        const float revs = 0.5f - 0.5f * std::cos(static_cast<float>(b) * 0.025f);
        m.setRate(idle, 0.7f + 1.3f * revs);
        m.setRate(high, 0.7f + 1.3f * revs);
        m.setVolume(idle, 0.6f * (1.0f - revs) + 0.2f);
        m.setVolume(high, 0.9f * revs);
        if (b % 40 == 20)
            for (int k = 0; k < 5; ++k) m.start(clips.share("Coin"), false, 1.0f, 1.0f + 0.06f * k);
        if (b % 90 == 10) skid = m.start(clips.share("Rain"), true, 1.0f, 1.6f);
        if (b % 90 == 60) m.stop(skid);
        if (b == 480) m.start(clips.share("Splash"), false, 1.0f);
        if (b == 100 || b == 300) m.start(clips.share("Crash"), false, 1.0f);
    });
    EXPECT_LT(peak(out), Mixer::kCeiling) << "the output reached -1 dBFS";
    EXPECT_GT(peak(out), 0.2f) << "the drive was barely audible";
    EXPECT_EQ(boundaryClicks(out), 0);

    // The same drive through a mixer that steps its gain at each buffer, as
    // the old one did, is caught.
    std::vector<float> stepped = out;
    for (size_t i = 0; i < stepped.size(); ++i) stepped[i] *= (i / kBuffer) % 2 ? 0.8f : 1.0f;
    EXPECT_GT(boundaryClicks(stepped), 25);
}

TEST(Mixer, VoicesFadeInAndOutAndStepsRampAcrossTheBuffer) {
    // A constant clip shows the gain the mixer applies, sample by sample.
    auto dc = std::make_shared<Clip>(Clip{"Level", std::vector<float>(eng::audio::kSampleRate, 0.5f), true});
    Mixer m;
    const Voice v = m.start(dc, true, 1.0f);
    std::vector<float> out = render(m, 2, [](int) {});
    const size_t fade = static_cast<size_t>(Mixer::kFadeSeconds * eng::audio::kSampleRate);
    EXPECT_LT(out[0], 0.01f) << "a voice starts from silence";
    EXPECT_LT(out[fade / 2], out[fade + 10]) << "and fades in over " << fade << " samples";
    const float full = out[kBuffer + 100];
    EXPECT_GT(full, 0.1f);

    // A volume change once per buffer is a straight ramp across the next one.
    m.setVolume(v, 0.5f);
    out = render(m, 1, [](int) {});
    EXPECT_NEAR(out[0], full, 0.01f);
    EXPECT_NEAR(out[kBuffer / 2], full * 0.75f, 0.01f);
    EXPECT_NEAR(out[kBuffer - 1], full * 0.5f, 0.01f);

    // Stopped, it fades out within the fade time and frees its channel.
    m.stop(v);
    EXPECT_TRUE(m.playing(v));
    out = render(m, 1, [](int) {});
    EXPECT_NEAR(out[0], full * 0.5f, 0.01f);
    EXPECT_LT(out[fade / 2], full * 0.4f);
    EXPECT_EQ(out[fade + 1], 0.0f);
    EXPECT_FALSE(m.playing(v));
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, MusicDucksUnderEffectOneShotsButNotUnderLoops) {
    ClipLibrary clips;
    Mixer m;
    m.start(clips.share("MusicMenu"), true, 1.0f, 1.0f, Bus::Music);
    m.start(clips.share("EngineTruckIdle"), true, 1.0f);  // a loop on the effects bus
    render(m, 20, [](int) {});
    EXPECT_NEAR(m.musicDuck(), 1.0f, 0.01f) << "a running engine must not hold the music down";
    m.start(clips.share("LevelComplete"), false, 1.0f);
    render(m, 8, [](int) {});
    EXPECT_LT(m.musicDuck(), 0.7f);
    EXPECT_GE(m.musicDuck(), Mixer::kDuckGain - 0.01f);
    render(m, 160, [](int) {});  // about 3.7 s: the jingle is long over
    EXPECT_NEAR(m.musicDuck(), 1.0f, 0.02f);
}

}  // namespace
