#pragma once
// The one sound holder of each scene: button, collectible and coin sounds.
//
// When it starts it adds an audio source to its own object for every clip
// that is set (button, collectible, coin, in that order), replacing the
// configured source of that kind; a kind without a clip keeps the source the
// scene configured. Users play a source from its start each time.
#include <string>
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class SoundController : public eng::Behaviour<SoundController> {
public:
    static constexpr std::string_view kTypeName = "SoundController";

    std::string ButtonClip;
    eng::Ref<eng::AudioSource> ButtonSound;
    std::string CollectibleClip;
    eng::Ref<eng::AudioSource> CollectibleSound;
    std::string CoinClip;
    eng::Ref<eng::AudioSource> CoinSound;

    // Adds a stopped, non-looping source for `clip` to `target`.
    static eng::AudioSource& CreateSoundSource(const std::string& clip, eng::SceneObject& target);

    void start() override;
};

}  // namespace game
