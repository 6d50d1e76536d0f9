#pragma once
// A scene's music: plays `clip` in a loop on the music bus, not spatial, for
// as long as the component is enabled. The music bus ducks under the
// effects on its own (engine/audio/mixer.hpp); the music volume of the
// settings scales it and the sound switch silences it with everything else.
// It also applies the saved music and effects volumes when it starts, so a
// scene with music plays at the volumes the player chose.
#include <string>
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class MusicPlayer : public eng::Behaviour<MusicPlayer> {
public:
    static constexpr std::string_view kTypeName = "MusicPlayer";

    std::string clip;
    float volume = 0.6f;

    eng::AudioSource* source() const { return source_.get(); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    eng::Ref<eng::AudioSource> source_;
};

}  // namespace game
