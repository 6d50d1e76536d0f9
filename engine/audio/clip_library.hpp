#pragma once
// Sound clips by name.
//
// The game ships no sound files: the built-in clips are synthesised in code
// — "Button" (short click), "Coin", "Checkpoint", "Collectible",
// "LevelComplete", "LevelFailed", "Engine" (loopable engine hum), "Splash",
// "Rain" (loopable noise), "Reward", "Crash"; the vehicles' engines, tyres
// and the bicycle (engine_clips.hpp), the ambience (ambience_clips.hpp) and
// the music (music_clips.hpp). They are made once per process on a thread
// of their own, so the game starts without waiting for them: find() and
// share() wait for a built-in clip still being made, shareIfReady() does
// not. Game code may register further clips. Samples are mono floats in -1 .. 1 at kSampleRate; the audio
// system mixes them for the device.
//
// Each engine has its own library (in its AudioSystem): it starts with the
// built-in clips, and a clip one engine registers is unknown to another.
#include <map>
#include <memory>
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

class ClipLibrary {
public:
    // The built-in clips.
    ClipLibrary();

    // The clip of that name, or nullptr; valid until a clip of the same name
    // is added.
    const Clip* find(std::string_view name) const;
    // The same clip, shared: a voice playing it keeps it alive after a clip
    // of the same name replaces it.
    std::shared_ptr<const Clip> share(std::string_view name) const;
    // The clip when it is made already (nullptr while a built-in one is
    // still being synthesised, or for an unknown name).
    std::shared_ptr<const Clip> shareIfReady(std::string_view name) const;
    // A clip of that name exists or is being made.
    bool has(std::string_view name) const;
    // Adds or replaces a clip.
    void add(Clip clip);
    std::vector<std::string> names() const;
    // Bumped by every add, so the audio system knows to convert again.
    unsigned long version() const { return version_; }

private:
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
    unsigned long version_ = 1;
};

// Starts synthesising the built-in clips (once per process; asking for a
// clip starts it too). The game calls it as it installs its services, so
// the clips are being made while its first scenes load; an engine that
// never plays a sound (most tests) never makes them.
void startClipSynthesis();
// The built-in clip of that name is made (true for names not built in).
bool clipReady(std::string_view name);

// The current engine's library (Engine::get()):
// the clip of that name, or nullptr.
const Clip* findClip(std::string_view name);
// Adds or replaces a clip (an open audio device picks it up at once).
void registerClip(Clip clip);
std::vector<std::string> clipNames();
unsigned long clipLibraryVersion();

}  // namespace eng::audio
