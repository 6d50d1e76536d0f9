/*
 * Simulates one list of short-lived particles, dust and spray together, and draws each kind as a
 * single mesh. start makes two hidden cloud objects; update then ages and moves the living
 * particles, drops the expired, emits new ones at grounded wheels and has redraw rebuild both
 * meshes. The order matters: dropping first frees places under the cap, and redraw meets only
 * particles younger than their life. The splashing flag picks the kind of new particles and leaves
 * those in flight as they are.
 */
#include "content/effects/wheel_particles.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/vehicle_sound.hpp"

namespace content {
namespace {

// A low-poly blob: an octahedron of radius s around c.
void blob(eng::Mesh& m, eng::Vec3 c, float s) {
    // Each sign triple picks one of the eight octants and so one face; the triple itself points
    // outward from that face.
    const eng::Vec3 x(s, 0, 0), y(0, s, 0), z(0, 0, s);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                m.addTriangle(c + sx * x, c + sy * y, c + sz * z, eng::Vec3(sx, sy, sz));
}

eng::SceneObject& cloud(eng::Scene& scene, const char* name, eng::Vec4 color, bool unlit) {
    eng::SceneObject& o = scene.create(name);
    o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.material = eng::Material::create(name, color);
        // Spray catches the light of the sky rather than shading like a solid.
        if (unlit) r.material->setFloat("_Unlit", 1.0f);
        r.castShadows = false;
    });
    o.setActive(false);
    return o;
}

}  // namespace

int WheelParticles::dustCount() const {
    return int(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return !p.spray; }));
}

int WheelParticles::sprayCount() const {
    return int(particles_.size()) - dustCount();
}

float WheelParticles::random() {
    // A linear congruential step whose unsigned overflow wraps by definition. The top 24 bits fit
    // a float exactly, so the result stays below 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    return float(seed_ >> 8) / float(1u << 24);
}

void WheelParticles::start() {
    if (!car) car = getComponent<eng::CarPhysicsController>();
    if (eng::Scene* scene = object().scene()) {
        dust_ = &cloud(*scene, "WheelDust", dustColor, false);
        spray_ = &cloud(*scene, "WheelSpray", sprayColor, true);
    }
}

void WheelParticles::emit(const eng::Vec3& at, const eng::Vec3& carVelocity, bool spray, float slip) {
    // At the cap the particle is dropped, yet update still subtracts it from owed_, so no backlog
    // bursts out later.
    if (int(particles_.size()) >= maxParticles) return;
    Particle p;
    const eng::Vec3 jitter(random() - 0.5f, 0.0f, random() - 0.5f);
    p.position = at + jitter * 0.3f;
    p.spray = spray;
    if (spray) {
        // Thrown up and out behind the wheel, then falling.
        p.velocity =
            carVelocity * 0.35f + eng::Vec3(jitter.x * 3.0f, 2.0f + 2.5f * random(), jitter.z * 3.0f);
        p.life = 0.55f + 0.35f * random();
        p.size = 0.1f + 0.08f * random();
    } else {
        // Kicked up slowly; a slipping tyre throws bigger puffs.
        // They keep half the car's speed, so a trail stays close behind the wheels.
        p.velocity =
            carVelocity * 0.55f + eng::Vec3(jitter.x * 1.2f, 0.4f + 0.6f * random(), jitter.z * 1.2f);
        p.life = 0.35f + 0.3f * random();
        p.size = (0.07f + 0.05f * random()) * (1.0f + slip);
    }
    particles_.push_back(p);
}

void WheelParticles::update() {
    const float dt = engine().clock().deltaTime();
    // With the clock stopped nothing ages and the last meshes stay as they are.
    if (dt <= 0.0f) return;
    // Age and move what is alive.
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.spray) {
            p.velocity.y -= 9.81f * dt;
        } else {
            // Clamped so that a long frame stops a puff instead of reversing it: at dt = 1 s the
            // factor would be -0.5.
            p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);
            p.velocity.y += 0.3f * dt;
        }
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());

    eng::CarPhysicsController* c = car.get();
    if (c) {
        if (bodyOf_.get() != c) {
            bodyOf_ = c;
            body_ = c->getComponent<eng::RigidBody>();
        }
        const eng::RigidBody* body = body_.get();
        const eng::Vec3 v = body ? body->velocity() : eng::Vec3(0.0f);
        const float speed = glm::length(v);
        const float slip = game::tyreSlip(*c, v, c->object().right());
        // Resizing keeps the fractions already owed to the existing wheels.
        owed_.resize(wheels.size(), 0.0f);
        for (size_t i = 0; i < wheels.size(); ++i) {
            eng::SceneObject* wheel = wheels[i].get();
            if (!wheel || !c->wheelGrounded(int(i))) continue;
            // With the default rates, 20 m/s in water caps the factor at 1.5 and gives 42 drops a
            // second; on dry ground, slip 0.5 at 7.5 m/s gives 18 + 7 = 25 puffs.
            const float rate = splashing_ ? sprayRate * std::min(speed / 10.0f, 1.5f)
                                          : dustRate * slip + trailRate * std::min(speed / 15.0f, 1.0f);
            owed_[i] += rate * dt;
            const float r = i < radii.size() && radii[i] > 0.0f ? radii[i] : 0.4f;
            const eng::Vec3 ground = wheel->position() - c->object().up() * (r * 0.85f);
            // Whole particles are emitted and the fraction carries over: 42 a second at 60 frames
            // a second adds 0.7 a frame, so the second frame emits one and keeps 0.4.
            for (; owed_[i] >= 1.0f; owed_[i] -= 1.0f) emit(ground, v, splashing_, slip);
        }
    }
    // Without a window nothing is drawn: the meshes would be built for nobody.
    if (!engine().headless()) redraw();
}

void WheelParticles::redraw() {
    for (bool spray : {false, true}) {
        eng::SceneObject* o = (spray ? spray_ : dust_).get();
        if (!o || o->isDestroyed()) continue;
        auto mesh = std::make_shared<eng::Mesh>();
        mesh->name = spray ? "WheelSpray" : "WheelDust";
        for (const Particle& p : particles_) {
            if (p.spray != spray) continue;
            const float t = p.age / p.life;
            // Grows in quickly, dust spreads as it rises, both shrink away at the end.
            const float grow = std::min(1.0f, t / 0.12f) * (spray ? 1.0f : 0.6f + 1.6f * t);
            // Full strength for the first half of the life, then a straight line down: t = 0.75
            // gives 0.5.
            const float fade = t > 0.5f ? 1.0f - (t - 0.5f) / 0.5f : 1.0f;
            blob(*mesh, p.position, p.size * grow * fade);
        }
        if (mesh->vertices.empty()) {
            if (o->activeSelf()) o->setActive(false);
            continue;
        }
        mesh->computeBounds();
        if (auto* r = o->get<eng::MeshRenderer>()) r->mesh = std::move(mesh);
        if (!o->activeSelf()) o->setActive(true);
    }
}

void WheelParticles::onDisable() {
    // The clouds are objects of their own and do not vanish with this one, so the list is emptied
    // first and redraw then hides both.
    particles_.clear();
    redraw();
}

}  // namespace content
