#pragma once
// The outdoors under the driving in the gameplay scene, chosen from the
// run's environment every frame:
//  - by day a breeze with birds ("AmbienceDay"), at night crickets
//    ("AmbienceNight"): night mode, or a time of day before 6 or after 19;
//  - rain on the ground ("AmbienceRain") while it rains;
//  - wind over a ridge ("AmbienceRidge"), rising as the vehicle climbs more
//    than kRidgeFrom metres above its level's start.
// Rivers and ponds carry their own rushing water (spatial sources the level
// places at them). Each bed fades towards its level over about a second, so
// a change of weather or of height never jumps; the pause and end screens
// lower them by half. Nothing plays while the sound is switched off. Each
// change of the environment is logged once ("Ambience: day, rain").
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class ProceduralSky;
}

namespace game {

class EffectsController;
class GamePlayController;

class Ambience : public eng::Behaviour<Ambience> {
public:
    static constexpr std::string_view kTypeName = "Ambience";
    static constexpr float kRidgeFrom = 8.0f;   // metres above the start
    static constexpr float kRidgeFull = 30.0f;  // ... where the ridge wind is full

    eng::Ref<EffectsController> effects;
    eng::Ref<GamePlayController> gpController;
    eng::Ref<eng::ProceduralSky> sky;
    float volume = 0.5f;

    // Read-outs: what the environment asks for now.
    bool night() const { return night_; }
    bool rain() const { return rain_; }
    float ridge() const { return ridgeAmount_; }
    eng::AudioSource* bedSource() const { return bed_.get(); }
    eng::AudioSource* rainSource() const { return rainBed_.get(); }
    eng::AudioSource* ridgeSource() const { return ridgeBed_.get(); }

    void start() override;
    void update() override;
    void onDisable() override;

private:
    eng::AudioSource& bed(const char* clip);
    void steer(eng::AudioSource& s, float target, float step);

    eng::Ref<eng::AudioSource> bed_, rainBed_, ridgeBed_;
    bool night_ = false, rain_ = false;
    float ridgeAmount_ = 0.0f;
    int said_ = -1;  // the environment last logged
};

}  // namespace game
