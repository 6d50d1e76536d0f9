// The cars in the real gameplay scene: each is drawn with a body of its own
// and wheels with tread, and while the autopilot drives it the drawn wheels
// spin, steer and ride the suspension with the physics, dust rises from the
// wheels, spray flies while in water, and the engine note is playing.
#include "content/scenes/gameplay/car_models.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "common/base/saved_keys.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/autopilot/autopilot.hpp"
#include "content/effects/wheel_particles.hpp"
#include "content/register_scenes.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/vehicle_sound.hpp"

namespace {

// Triangles drawn by `o` and everything below it.
size_t triangles(const eng::SceneObject& o) {
    size_t n = 0;
    if (auto* r = o.get<eng::MeshRenderer>(); r && r->mesh) n += r->mesh->triangleCount();
    for (const eng::SceneObject* c : o.children()) n += triangles(*c);
    return n;
}

TEST(CarModels, EachCarIsItsOwnShapeAndItsWheelsRideWithThePhysics) {
    std::set<size_t> bodies;
    const auto table = game::vehicleTable();
    for (int index = 0; index < int(table.size()); ++index) {
        if (table[size_t(index)].kind != game::VehicleKind::Car) continue;
        SCOPED_TRACE(std::string(table[size_t(index)].name));
        eng::testing::Harness h;
        registerScenes(h.engine().scenes());
        h.store().setInt(game::keys::SelectedVehicleNum, index);
        h.engine().scenes().load("Gameplay");
        content::Autopilot* pilot = nullptr;
        for (int i = 0; i < 600 && !pilot; ++i) {
            h.frame();
            pilot = h.engine().findObjectOfType<content::Autopilot>();
        }
        ASSERT_NE(pilot, nullptr) << "the gameplay scene did not load in 10 s of frames";
        auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
        ASSERT_TRUE(gp && int(gp->Vehicles.size()) > index && gp->Vehicles[size_t(index)]);
        eng::SceneObject& car = *gp->Vehicles[size_t(index)];
        auto* physics = car.get<eng::CarPhysicsController>();
        auto* particles = car.get<content::WheelParticles>();
        auto* sound = car.get<game::VehicleSound>();
        ASSERT_TRUE(physics && particles && sound);

        eng::SceneObject* body = car.findChild("Body");
        ASSERT_NE(body, nullptr);
        bodies.insert(triangles(*body));
        for (int w = 0; w < 4; ++w) {
            eng::SceneObject* pivot = car.findChild("Wheel" + std::to_string(w));
            ASSERT_NE(pivot, nullptr);
            ASSERT_NE(pivot->findChild("Tyre"), nullptr);
            ASSERT_NE(pivot->findChild("Rim"), nullptr);
            // A drum of 14 to 16 sides is under 64 triangles: the rest is tread.
            EXPECT_GT(triangles(*pivot->findChild("Tyre")), 150u) << "wheel " << w;
        }

        pilot->Engage();
        eng::SceneObject* front = car.findChild("Wheel0");
        auto* strut = car.findChild("Strut0")->get<content::SuspensionStrut>();
        ASSERT_NE(strut, nullptr);
        float minStrut = 1e9f, maxStrut = 0.0f, maxSteer = 0.0f;
        std::set<int> spins;
        int dust = 0;
        for (int i = 0; i < 60 * 8; ++i) {
            h.frame();
            // The drawn wheel sits where the physics has it, turned by its steer and spin.
            const eng::Vec3 local = car.inverseTransformPoint(front->position());
            const eng::Vec3 rest = content::carWheelPosition(table[size_t(index)].look, 0);
            EXPECT_NEAR(local.x, rest.x, 0.01f);
            EXPECT_NEAR(local.z, rest.z, 0.01f);
            const eng::Quat relative = glm::inverse(car.rotation()) * front->rotation();
            const eng::Quat expected = eng::angleAxis(physics->steerAngle(), eng::axis::up) *
                                       eng::angleAxis(physics->wheelSpin(0), eng::axis::right);
            EXPECT_GT(std::abs(glm::dot(relative, expected)), 0.999f) << "frame " << i;
            minStrut = std::min(minStrut, strut->length());
            maxStrut = std::max(maxStrut, strut->length());
            maxSteer = std::max(maxSteer, std::abs(physics->steerAngle()));
            spins.insert(int(physics->wheelSpin(0)) / 30);
            dust = std::max(dust, particles->dustCount());
            if (HasFailure()) break;
        }
        EXPECT_GT(maxStrut - minStrut, 0.01f) << "the suspension never moved";
        EXPECT_GT(maxSteer, 1.0f) << "the front wheels never steered";
        EXPECT_GE(spins.size(), 6u) << "the wheels did not spin round";
        EXPECT_GT(dust, 0) << "no dust from the wheels";
        EXPECT_TRUE(sound->engineSource()->isPlaying());
        EXPECT_GT(sound->engineSource()->pitch, game::engineNote(0, 1, 2, 0).pitch)
            << "the engine is revving";

        // In water the wheels throw spray instead of dust, and it dies away after.
        car.sendMessage("StartSplashes");
        h.frames(30);
        EXPECT_GT(particles->sprayCount(), 0);
        EXPECT_EQ(sound->splashSource()->playCount(), 1);
        car.sendMessage("StopSplashes");
        h.frames(90);
        EXPECT_EQ(particles->sprayCount(), 0);
    }
    EXPECT_EQ(bodies.size(), 3u) << "the three cars should not share a body";
}

}  // namespace
