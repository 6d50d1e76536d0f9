#pragma once
// The bicycle's water splashes, on the bicycle's object: the messages
// "StartSplashes" and "StopSplashes" show and hide the `splashes` object.
// The splashes start hidden.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng::bike {

class SplashEffect : public Behaviour<SplashEffect> {
public:
    static constexpr std::string_view kTypeName = "SplashEffect";

    Ref<SceneObject> splashes;

    void StartSplashes();
    void StopSplashes();
    bool splashing() const;

    static void declareOperations(Operations<SplashEffect>& ops) {
        ops.add("StartSplashes", &SplashEffect::StartSplashes);
        ops.add("StopSplashes", &SplashEffect::StopSplashes);
    }

    void awake() override;
};

}  // namespace eng::bike
