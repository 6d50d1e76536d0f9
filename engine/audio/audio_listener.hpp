#pragma once
// The point audio is heard from (on the camera). Spatial audio sources fade
// with their distance to the first enabled listener; without one they play
// at full volume.
#include <string_view>

#include "engine/core/component.hpp"

namespace eng {

class AudioListener : public Behaviour<AudioListener> {
public:
    static constexpr std::string_view kTypeName = "AudioListener";

    // Making a listener adds the audio system to the running engine.
    AudioListener();
    AudioListener(const AudioListener& other);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
