#pragma once
// A spinning warning beacon on a gate post, turned by the gate's animator:
// while the animator is enabled the beacon spins about its vertical axis
// (`degreesPerSecond` of game time, times the animator's speed); a disabled
// animator (GateCross, once the player drove through) leaves it where it
// stands.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Animator;
}

namespace content {

class BeaconSpin : public eng::Behaviour<BeaconSpin> {
public:
    static constexpr std::string_view kTypeName = "BeaconSpin";
    eng::Ref<eng::Animator> animator;
    float degreesPerSecond = 240.0f;

    void update() override;
    float angle() const { return angle_; }

private:
    float angle_ = 0.0f;
};

}  // namespace content
