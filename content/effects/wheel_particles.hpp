#pragma once
// Dust and spray from a car's wheels, on the car's object.
//
// Each wheel on the ground throws dust puffs: a light trail at speed and a
// thick cloud while the tyres slip (game::tyreSlip). While the car is in
// water (between the water zone's "StartSplashes" and "StopSplashes"
// messages) the wheels throw spray instead, more the faster the car goes.
// Puffs rise and spread, spray arcs and falls; both shrink away at the end
// of their life.
//
// Cheap by design: at most maxParticles live at once, and all puffs of a
// kind are one world-space mesh of low-poly blobs, rebuilt each frame and
// drawn in one call, on an object of its own at the scene's root
// ("WheelDust", "WheelSpray"), shown only while it has particles. A
// headless engine simulates the particles but builds no meshes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace eng {
class RigidBody;
}

namespace content {

class WheelParticles : public eng::Behaviour<WheelParticles> {
public:
    static constexpr std::string_view kTypeName = "WheelParticles";

    eng::Ref<eng::CarPhysicsController> car;         // found on the same object when unset
    std::vector<eng::Ref<eng::SceneObject>> wheels;  // objects centred on the wheels
    std::vector<float> radii;                        // wheel radii, metres (0.4 when missing)
    eng::Vec4 dustColor{0.76f, 0.68f, 0.56f, 0.4f};
    eng::Vec4 sprayColor{0.85f, 0.92f, 0.98f, 0.6f};
    int maxParticles = 120;
    float dustRate = 36.0f;   // puffs a second per wheel at full slip
    float trailRate = 14.0f;  // puffs a second per wheel at 15 m/s without slip
    float sprayRate = 28.0f;  // drops a second per wheel at 10 m/s in water

    int dustCount() const;
    int sprayCount() const;
    bool splashing() const { return splashing_; }

    void StartSplashes() { splashing_ = true; }
    void StopSplashes() { splashing_ = false; }

    static void declareOperations(eng::Operations<WheelParticles>& ops) {
        ops.add("StartSplashes", &WheelParticles::StartSplashes);
        ops.add("StopSplashes", &WheelParticles::StopSplashes);
    }

    void start() override;
    void update() override;
    void onDisable() override;

private:
    struct Particle {
        eng::Vec3 position;
        eng::Vec3 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float size = 0.2f;
        bool spray = false;
    };
    float random();  // 0 .. 1
    void emit(const eng::Vec3& at, const eng::Vec3& carVelocity, bool spray, float slip);
    void redraw();

    std::vector<Particle> particles_;
    std::vector<float> owed_;  // part-particles owed per wheel
    eng::Ref<eng::SceneObject> dust_, spray_;
    // The car's rigid body, looked up once per car rather than every frame.
    eng::Ref<eng::CarPhysicsController> bodyOf_;
    eng::Ref<eng::RigidBody> body_;
    std::uint32_t seed_ = 0x9e3779b9u;
    bool splashing_ = false;
};

}  // namespace content
