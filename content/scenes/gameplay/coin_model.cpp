/*
 * Builds the spinning gold coin as two meshes, one per colour, and hangs them under a coin's
 * object. makeCoinMeshes does the geometry once; addCoinModel then takes those shared meshes for
 * each coin, so it must be given a filled CoinMeshes. Both meshes are laid out from the same ring
 * points around the z axis, which keeps the body and the relief meeting without gaps.
 */
#include "content/scenes/gameplay/coin_model.hpp"

#include <cmath>
#include <memory>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "world/rotation_handler.hpp"

namespace content::gameplay {
namespace {

constexpr eng::Vec4 kGold{1.0f, 0.8f, 0.16f, 1};
constexpr eng::Vec4 kDeepGold{0.86f, 0.56f, 0.08f, 1};
constexpr int kSides = 20;
constexpr float kRimOuter = kCoinDiameter * 0.5f;
constexpr float kRimInner = kRimOuter * 0.8f;
constexpr float kRimHalf = 0.07f;    // half the rim's thickness
constexpr float kFaceHalf = 0.045f;  // the face lies a little inside the rim
constexpr float kStarHalf = 0.065f;  // and the star stands out of it again
// RotationHandler turns speed² degrees a second: about 150.
constexpr float kSpin = 12.2f;

// Corner i of a kSides-cornered ring around z, 18 degrees from the next; a radius of 1 gives a
// plain direction.
eng::Vec3 ring(float radius, int i, float z) {
    const float a = 6.2831853f * float(i) / float(kSides);
    return {std::cos(a) * radius, std::sin(a) * radius, z};
}

// The gold body: the face disc on both sides and the rim's outer edge.
std::shared_ptr<const eng::Mesh> bodyMesh() {
    auto m = std::make_shared<eng::Mesh>();
    m->name = "CoinBody";
    for (int i = 0; i < kSides; ++i) {
        // Wraps to corner 0 after the last side, so the ring closes on exactly the same point.
        const int j = (i + 1) % kSides;
        for (float s : {-1.0f, 1.0f}) {
            m->addTriangle({0, 0, s * kFaceHalf}, ring(kRimInner, i, s * kFaceHalf),
                           ring(kRimInner, j, s * kFaceHalf), {0, 0, s});
        }
        // The sum of two corner directions points out through the middle of the side between them;
        // its length is about 2, not 1.
        const eng::Vec3 out = ring(1.0f, i, 0) + ring(1.0f, j, 0);
        m->addQuad(ring(kRimOuter, i, -kRimHalf), ring(kRimOuter, j, -kRimHalf), ring(kRimOuter, j, kRimHalf),
                   ring(kRimOuter, i, kRimHalf), out);
    }
    m->computeBounds();
    return m;
}

// The raised parts in deeper gold: the rim's faces, its inner wall, and a
// star on each face.
std::shared_ptr<const eng::Mesh> reliefMesh() {
    auto m = std::make_shared<eng::Mesh>();
    m->name = "CoinRelief";
    for (int i = 0; i < kSides; ++i) {
        const int j = (i + 1) % kSides;
        for (float s : {-1.0f, 1.0f}) {
            m->addQuad(ring(kRimInner, i, s * kRimHalf), ring(kRimOuter, i, s * kRimHalf),
                       ring(kRimOuter, j, s * kRimHalf), ring(kRimInner, j, s * kRimHalf), {0, 0, s});
            // The inner wall is seen from the coin's axis, so its direction is the outward one
            // negated.
            const eng::Vec3 in = -(ring(1.0f, i, 0) + ring(1.0f, j, 0));
            m->addQuad(ring(kRimInner, i, s * kFaceHalf), ring(kRimInner, j, s * kFaceHalf),
                       ring(kRimInner, j, s * kRimHalf), ring(kRimInner, i, s * kRimHalf), in);
        }
    }
    const float outer = kRimInner * 0.72f, inner = outer * 0.42f;
    for (float s : {-1.0f, 1.0f}) {
        const eng::Vec3 centre{0, 0, s * kStarHalf};
        for (int k = 0; k < 5; ++k) {
            auto at = [&](float radius, float turns) {
                const float a = 1.5707963f + 6.2831853f * turns / 5.0f;
                return eng::Vec3(std::cos(a) * radius, std::sin(a) * radius, s * kStarHalf);
            };
            // Tip 0 points straight up (90 degrees) and the others follow every 72; the notches
            // lie half a step, 36 degrees, to either side.
            const eng::Vec3 tip = at(outer, float(k));
            const eng::Vec3 left = at(inner, float(k) - 0.5f), right = at(inner, float(k) + 0.5f);
            m->addTriangle(left, tip, right, {0, 0, s});
            m->addTriangle(centre, left, right, {0, 0, s});
        }
    }
    m->computeBounds();
    return m;
}

void part(eng::Scene& scene, eng::SceneObject& model, const char* name, std::shared_ptr<const eng::Mesh> mesh,
          eng::Vec4 color) {
    eng::SceneObject& o = scene.create(name, &model);
    o.add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.set(std::move(mesh), color);
        r.material->setColor("_EmissionColor", eng::Vec4(eng::Vec3(color) * 0.22f, 1.0f));
    });
}

}  // namespace

CoinMeshes makeCoinMeshes() {
    return {bodyMesh(), reliefMesh()};
}

eng::SceneObject& addCoinModel(eng::Scene& scene, eng::SceneObject& coin, const CoinMeshes& meshes) {
    eng::SceneObject& model = scene.create("Disc", &coin);
    // The rotation sits on the parent of both parts, so they turn together while the coin's own
    // object stays still.
    model.add<game::RotationHandler>([](game::RotationHandler& r) {
        r.speed = kSpin;
        r.x = 0.0f;
        r.y = 1.0f;
        r.z = 0.0f;
    });
    part(scene, model, "Face", meshes.body, kGold);
    part(scene, model, "Relief", meshes.relief, kDeepGold);
    return model;
}

}  // namespace content::gameplay
