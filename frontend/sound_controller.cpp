#include "frontend/sound_controller.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

eng::AudioSource& SoundController::CreateSoundSource(const std::string& clip, eng::SceneObject& target) {
    // Every source rolls off linearly with its distance to the listener; the
    // controller sits on the listener's object in the menus, so button sounds
    // are heard at full volume there.
    return target.add<eng::AudioSource>([&](eng::AudioSource& s) {
        s.clip = clip;
        s.playOnAwake = false;
        s.loop = false;
        s.spatial = true;
    });
}

void SoundController::start() {
    if (!ButtonClip.empty()) ButtonSound = &CreateSoundSource(ButtonClip, object());
    if (!CollectibleClip.empty()) CollectibleSound = &CreateSoundSource(CollectibleClip, object());
    if (!CoinClip.empty()) CoinSound = &CreateSoundSource(CoinClip, object());
}

}  // namespace game
