#pragma once
// The bicycle kit's rider animation, on the rider figure's object (with its
// Animator). PlayStunt(name) fires the animation trigger of that name; the
// stunt name "bannyhope" fires the trigger "bunnyHop". Every frame the rider
// also gets the float parameters "Speed" (the kit's speed, km/h), "Pedal"
// and "Steer" (from the control hub, when one is found).
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Animator;
}

namespace eng::bike {

class ControlHub;

class RiderAnimation : public Behaviour<RiderAnimation> {
public:
    static constexpr std::string_view kTypeName = "RiderAnimation";

    // Empty: the Animator on this object.
    Ref<Animator> animator;
    // Empty: the hub on "gameScenario", else any hub in the scene.
    Ref<ControlHub> hub;

    void PlayStunt(const std::string& stunt);
    static std::string triggerFor(std::string_view stunt);

    static void declareOperations(Operations<RiderAnimation>& ops) {
        ops.add("PlayStunt", &RiderAnimation::PlayStunt);
    }

    void update() override;

private:
    Animator* target() const;
    Ref<ControlHub> found_;
    bool searched_ = false;
};

}  // namespace eng::bike
