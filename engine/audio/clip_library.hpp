#pragma once
// Sound clips by name.
//
// The game ships no sound files: the built-in clips are synthesised in code
// the first time any clip is looked up — "Button" (short click), "Coin",
// "Checkpoint", "Collectible", "LevelComplete", "LevelFailed", "Engine"
// (loopable engine hum), "Splash", "Rain" (loopable noise), "Reward",
// "Crash". Game code may register further clips. Samples are mono floats in
// -1 .. 1 at kSampleRate; the audio system converts them for the device.
#include <string>
#include <string_view>
#include <vector>

namespace eng::audio {

inline constexpr int kSampleRate = 44100;

struct Clip {
    std::string name;
    std::vector<float> samples;  // mono, -1 .. 1, kSampleRate per second
    // The clip is made to repeat without a click at the seam.
    bool loopable = false;
    double duration() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// The clip of that name, or nullptr.
const Clip* findClip(std::string_view name);
// Adds or replaces a clip (an open audio device picks it up at once).
void registerClip(Clip clip);
std::vector<std::string> clipNames();
// Bumped by every registerClip, so the device knows to rebuild its copy.
unsigned long clipLibraryVersion();

}  // namespace eng::audio
