#pragma once
// The spray a vehicle throws up in water, on the vehicle's object: it
// answers the messages "StartSplashes" and "StopSplashes" that a water zone
// (WaterSplashOn) sends, on every vehicle, cars and bicycle alike.
//
// While splashing, the `drops` (small drawn objects under the `spray`
// object, a child of the vehicle) fly in short arcs from the `emitters`
// (points in the vehicle's space, at the wheels): up and out to the sides
// and back, higher and further the faster the vehicle goes, and each one
// starts again where it came from when its life ends. When the splashes stop
// the spray object is hidden. The drops' paths come from their index, not
// from the engine's random source, so a seeded run draws the same weather.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace game {

class WaterSpray : public eng::Behaviour<WaterSpray> {
public:
    static constexpr std::string_view kTypeName = "WaterSpray";

    eng::Ref<eng::SceneObject> spray;
    std::vector<eng::Ref<eng::SceneObject>> drops;
    std::vector<eng::Vec3> emitters{eng::Vec3(0.0f)};
    float lifetime = 0.45f;  // seconds a drop flies
    float gravity = 9.81f;

    bool spraying() const { return spraying_; }

    void StartSplashes();
    void StopSplashes();

    static void declareOperations(eng::Operations<WaterSpray>& ops) {
        ops.add("StartSplashes", &WaterSpray::StartSplashes);
        ops.add("StopSplashes", &WaterSpray::StopSplashes);
    }

    void awake() override;
    void update() override;

private:
    bool spraying_ = false;
    float age_ = 0.0f;
};

}  // namespace game
