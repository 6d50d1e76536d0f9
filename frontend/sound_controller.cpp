#include "frontend/sound_controller.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

eng::AudioSource& SoundController::CreateSoundSource(const std::string& clip, eng::SceneObject& target) {
    // Interface sounds are not placed in the world: the source is not spatial,
    // so it is heard at full volume wherever the controller's object sits.
    return target.add<eng::AudioSource>([&](eng::AudioSource& s) {
        s.clip = clip;
        s.playOnAwake = false;
        s.loop = false;
        s.spatial = false;
    });
}

void SoundController::start() {
    if (!ButtonClip.empty()) ButtonSound = &CreateSoundSource(ButtonClip, object());
    if (!CollectibleClip.empty()) CollectibleSound = &CreateSoundSource(CollectibleClip, object());
    if (!CoinClip.empty()) CoinSound = &CreateSoundSource(CoinClip, object());
}

}  // namespace game
