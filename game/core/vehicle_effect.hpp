#pragma once
// The blinking that marks a vehicle placed or put back on the route.
//
// StartBlinking runs the routine "BlinkMesh": after 0.2 s, and then every
// 0.2 s of game time, every part in Meshes is shown or hidden by `value`,
// which flips after each step. StopBlinking ends every "BlinkMesh" routine
// and shows all parts, so the vehicle always ends fully visible; `value` is
// kept, so the next blink period goes on from where the last one stopped.
// A second StartBlinking while blinking runs a second routine beside the first.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace game {

class VehicleEffect : public eng::Behaviour<VehicleEffect> {
public:
    static constexpr std::string_view kTypeName = "VehicleEffect";
    static constexpr float BlinkStep = 0.2f;  // seconds per shown or hidden state

    std::vector<eng::Ref<eng::SceneObject>> Meshes;

    void StartBlinking();
    void StopBlinking();
    eng::Routine BlinkMesh();

    static void declareOperations(eng::Operations<VehicleEffect>& ops) {
        ops.add("StartBlinking", &VehicleEffect::StartBlinking);
        ops.add("StopBlinking", &VehicleEffect::StopBlinking);
        ops.routine("BlinkMesh", &VehicleEffect::BlinkMesh);
    }

private:
    bool value = false;  // visibility the next blink step applies
};

}  // namespace game
