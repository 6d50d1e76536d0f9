#pragma once
// Shared pieces of the physics tests: a ground box, a contact recorder.
#include <string>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"

namespace physics_test {

// Harness options with a fixed frame time.
inline eng::testing::HarnessOptions every(double frameTime) {
    eng::testing::HarnessOptions o;
    o.frameTime = frameTime;
    return o;
}

// Writes every contact callback as "Enter:Other" / "Exit:Other" (trigger) or
// "CEnter:Other" / "CExit:Other" (collision).
class ContactLog : public eng::Behaviour<ContactLog> {
public:
    std::vector<std::string> events;
    void onTriggerEnter(eng::SceneObject& o) override { events.push_back("Enter:" + o.name()); }
    void onTriggerExit(eng::SceneObject& o) override { events.push_back("Exit:" + o.name()); }
    void onCollisionEnter(eng::SceneObject& o) override { events.push_back("CEnter:" + o.name()); }
    void onCollisionExit(eng::SceneObject& o) override { events.push_back("CExit:" + o.name()); }
};

// A flat 200 x 1 x 200 box whose top face is at y = 0.
inline eng::SceneObject& ground(eng::Scene& s, const std::string& name = "Ground") {
    auto& g = s.create(name);
    g.setPosition({0.0f, -0.5f, 0.0f});
    g.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {200.0f, 1.0f, 200.0f}; });
    return g;
}

// A 1 m dynamic box of `mass` kg.
inline eng::SceneObject& box(eng::Scene& s, const std::string& name, eng::Vec3 position, float mass = 1.0f) {
    auto& o = s.create(name);
    o.setPosition(position);
    o.add<eng::RigidBody>([mass](eng::RigidBody& rb) { rb.mass = mass; });
    o.add<eng::BoxCollider>();
    return o;
}

}  // namespace physics_test
