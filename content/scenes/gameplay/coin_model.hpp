#pragma once
// The coins' look: a gold coin standing on its edge, spinning about the
// vertical, with a raised darker rim and an embossed five-pointed star on
// both faces. Its flat-shaded faces catch the sun as it turns, so it
// glints; a little glow keeps it readable in rain and at dusk.
#include <memory>

#include "engine/core/math.hpp"

namespace eng {
class Mesh;
class Scene;
class SceneObject;
}  // namespace eng

namespace content::gameplay {

// The coin's diameter, metres: small enough that one never fills the
// first-person view before it is taken.
inline constexpr float kCoinDiameter = 0.8f;

// The coin's two shapes, made once for the coins of a level.
struct CoinMeshes {
    std::shared_ptr<const eng::Mesh> body;    // gold: the faces and the rim's edge
    std::shared_ptr<const eng::Mesh> relief;  // deeper gold: the rim and the stars
};
CoinMeshes makeCoinMeshes();

// Adds the spinning model ("Disc") under a coin's trigger object; returns it.
eng::SceneObject& addCoinModel(eng::Scene& scene, eng::SceneObject& coin, const CoinMeshes& meshes);

}  // namespace content::gameplay
