#pragma once
// Shared pieces of the vehicle tests: ground, slopes and a standard car.
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "tests/engine/physics/physics_test_support.hpp"

namespace vehicle_test {

// The fixed-frame-time options and the contact recorder of the physics tests.
using physics_test::ContactLog;
using physics_test::every;

// A 400 x 400 m box whose top face passes through the origin, pitched by
// `slopeDegrees` about the right axis (positive pitches the far edge down, so
// the ground then rises towards -z).
inline eng::SceneObject& ground(eng::Scene& s, float slopeDegrees = 0.0f) {
    auto& g = s.create("Ground");
    g.setEulerAngles({slopeDegrees, 0.0f, 0.0f});
    g.setPosition(g.rotation() * eng::Vec3(0.0f, -0.5f, 0.0f));
    g.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {400.0f, 1.0f, 400.0f}; });
    return g;
}

// A 1500 kg car whose wheels touch y = 0 when the car's origin is at about y = 0.67.
inline eng::SceneObject& car(eng::Scene& s, eng::Vec3 position, float yawDegrees = 0.0f,
                             const char* name = "Car") {
    auto& c = s.create(name);
    c.setTag("Player");
    c.setPosition(position);
    c.setEulerAngles({0.0f, yawDegrees, 0.0f});
    c.add<eng::RigidBody>([](eng::RigidBody& rb) {
        rb.mass = 1500.0f;
        rb.setCenterOfMass({0.0f, -0.1f, 0.0f});
    });
    c.add<eng::CarPhysicsController>();
    auto& hull = s.create("Hull", &c);
    hull.add<eng::BoxCollider>([](eng::BoxCollider& b) {
        b.size = {1.8f, 0.6f, 4.0f};
        b.center = {0.0f, 0.3f, 0.0f};
    });
    return c;
}

}  // namespace vehicle_test
