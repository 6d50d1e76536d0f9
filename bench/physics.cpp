// Physics step cost on one long route, all of it in play: 3,000 static
// colliders (road pieces, kerbs, ramps), 500 trigger volumes (checkpoints,
// pickups, zones) and one car driving along the road through the triggers
// (the game's world holds only the level in play, about 60 colliders). The
// step must stay far inside the 20 ms fixed step; none of the static
// colliders moves, so none is looked at again after it was added.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace {

constexpr int kRoadPieces = 2000;  // 10 m each: 20 km of road
constexpr int kKerbs = 1000;
constexpr int kTriggers = 500;

// A counter on each trigger, so dispatch reaches real components.
class Passes : public eng::Behaviour<Passes> {
public:
    int count = 0;
    void onTriggerEnter(eng::SceneObject&) override { ++count; }
};

std::unique_ptr<eng::testing::Harness> buildRoute() {
    eng::testing::HarnessOptions options;
    options.frameTime = 1.0 / 60.0;
    auto h = std::make_unique<eng::testing::Harness>(options);
    h->build([](eng::Scene& s) {
        for (int i = 0; i < kRoadPieces; ++i) {
            auto& piece = s.create("Road");
            piece.setPosition({0.0f, -0.5f, float(i) * 10.0f});
            piece.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {12.0f, 1.0f, 10.0f}; });
        }
        for (int i = 0; i < kKerbs; ++i) {
            auto& kerb = s.create("Kerb");
            kerb.setPosition({i % 2 ? 7.0f : -7.0f, 0.5f, float(i / 2) * 40.0f});
            kerb.setEulerAngles({0.0f, float(i % 7) * 3.0f, 0.0f});
            kerb.add<eng::BoxCollider>([](eng::BoxCollider& b) { b.size = {1.0f, 1.0f, 20.0f}; });
        }
        for (int i = 0; i < kTriggers; ++i) {
            auto& zone = s.create("Zone");
            zone.setPosition({0.0f, 1.5f, 30.0f + float(i) * 40.0f});
            zone.add<eng::BoxCollider>([](eng::BoxCollider& b) {
                b.isTrigger = true;
                b.size = {12.0f, 3.0f, 2.0f};
            });
            zone.add<Passes>();
        }
        auto& car = s.create("Car");
        car.setTag("Player");
        car.setPosition({0.0f, 0.8f, 5.0f});
        car.add<eng::RigidBody>([](eng::RigidBody& rb) {
            rb.mass = 1500.0f;
            rb.setCenterOfMass({0.0f, -0.1f, 0.0f});
        });
        car.add<eng::CarPhysicsController>([](eng::CarPhysicsController& c) { c.throttleInput = 1.0f; });
        car.add<eng::BoxCollider>([](eng::BoxCollider& b) {
            b.size = {1.8f, 0.6f, 4.0f};
            b.center = {0.0f, 0.3f, 0.0f};
        });
    });
    h->frames(60);  // settled and moving
    return h;
}

void PhysicsStep(benchmark::State& state) {
    auto h = buildRoute();
    auto& world = eng::PhysicsWorld::of(h->engine());
    auto* car = h->engine().find("Car");
    for (auto _ : state) {
        world.step();
        // Back to the start before the end of the road, keeping the speed.
        if (car->position().z > float(kRoadPieces) * 10.0f - 200.0f) car->setPosition({0.0f, 0.8f, 5.0f});
    }
    state.counters["colliders"] = double(world.colliderCount());
    state.counters["car_kmh"] = car->get<eng::CarPhysicsController>()->speed();
}
BENCHMARK(PhysicsStep)->Unit(benchmark::kMicrosecond);

// A whole engine frame of 1/60 s around it (fixed steps, updates, dispatch).
void RouteFrame(benchmark::State& state) {
    auto h = buildRoute();
    auto* car = h->engine().find("Car");
    for (auto _ : state) {
        h->frame();
        if (car->position().z > float(kRoadPieces) * 10.0f - 200.0f) car->setPosition({0.0f, 0.8f, 5.0f});
    }
}
BENCHMARK(RouteFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
