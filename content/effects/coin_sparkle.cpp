/*
 * Builds one star mesh shared by a set of child objects and moves those children from a single
 * age. addStars makes the children and hides their parent; burst places the parent, sets the age
 * to zero and shows it; update advances the age and hides the parent once it reaches life.
 */
#include "content/effects/coin_sparkle.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace content {

void CoinSparkle::addStars(eng::Scene& scene, CoinSparkle& sparkle, int count) {
    // A star: two flat boxes crossed, bright and glowing.
    auto star = std::make_shared<eng::Mesh>();
    star->name = "SparkleStar";
    const auto arm = eng::Mesh::box({1.0f, 0.28f, 0.08f});
    for (float turn : {45.0f, -45.0f}) {
        const eng::Quat r = eng::fromEuler({0.0f, 0.0f, turn});
        for (eng::MeshVertex v : arm->vertices) {
            v.position = r * v.position;
            v.normal = r * v.normal;
            star->vertices.push_back(v);
        }
    }
    star->computeBounds();
    for (int i = 0; i < count; ++i) {
        eng::SceneObject& s = scene.create("Star", &sparkle.object());
        const eng::Vec4 color =
            i % 2 ? eng::Vec4(1.0f, 0.98f, 0.85f, 1.0f) : eng::Vec4(1.0f, 0.8f, 0.2f, 1.0f);
        s.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
            r.set(star, color);
            r.material->setColor("_EmissionColor", color * 0.9f);
        });
    }
    sparkle.object().setActive(false);
}

void CoinSparkle::burst(const eng::Vec3& at) {
    object().setPosition(at);
    age_ = 0.0f;
    // Lay the stars out at age zero before showing them, or the last poses of the burst before
    // could be drawn first.
    place();
    object().setActive(true);
}

void CoinSparkle::update() {
    // The age starts far beyond life, so nothing plays until the first burst.
    if (!playing()) return;
    age_ += engine().clock().deltaTime();
    if (!playing()) {
        object().setActive(false);
        return;
    }
    place();
}

void CoinSparkle::place() {
    const float t = std::fmin(age_ / life, 1.0f);
    // Half way through (t = 0.5) with reach 1.1 the stars are already 1.1 × 0.75 = 0.825 m out.
    const float out = reach * (1.0f - (1.0f - t) * (1.0f - t));  // fast, then easing off
    const float size = starSize * (1.0f - t) * (1.0f + 0.6f * std::sin(t * 3.14159f));
    const auto& stars = object().children();
    const int n = static_cast<int>(stars.size());
    for (int i = 0; i < n; ++i) {
        // Spread over a ring across the road and a little up, alternately
        // near and far.
        const float a = 6.2831853f * (float(i) + 0.5f) / float(n);
        const float r = out * (i % 2 ? 0.65f : 1.0f);
        stars[size_t(i)]->setLocalPosition({std::cos(a) * r, std::sin(a) * r + 0.4f * t, 0.0f});
        stars[size_t(i)]->setLocalEulerAngles({0.0f, 0.0f, 200.0f * t + 40.0f * float(i)});
        // The size reaches 0 at t = 1; the floor keeps the scale from collapsing to zero.
        stars[size_t(i)]->setLocalScale(eng::Vec3(std::fmax(size, 0.001f)));
    }
}

}  // namespace content
