/*
 * Each update compares the rain flag with wet_ and recolours the surfaces only on a change,
 * working from the stored dry colours so repeated showers don't compound.
 */
#include "world/wet_road.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"

namespace game {

void WetRoad::addSurface(const std::shared_ptr<eng::Material>& material) {
    if (!material) return;
    const auto same = [&](const Surface& s) { return s.material == material; };
    // Adding a material again during rain would otherwise record its darkened colour as dry.
    if (std::any_of(surfaces_.begin(), surfaces_.end(), same)) return;
    surfaces_.push_back({material, material->color()});
    if (wet_) apply();
}

void WetRoad::onEnable() {
    if (!effects) effects = getComponent<EffectsController>();
    update();
}

void WetRoad::update() {
    const EffectsController* e = effects.get();
    const bool raining = e && e->isRainy;
    if (raining == wet_) return;
    wet_ = raining;
    apply();
}

void WetRoad::apply() {
    // The clamp keeps k within 0..1, so darkening can neither brighten the road nor turn its
    // colours negative.
    const float k = wet_ ? 1.0f - std::clamp(darkening, 0.0f, 1.0f) : 1.0f;
    for (const Surface& s : surfaces_) {
        const eng::Vec4 c(eng::Vec3(s.dry) * k, s.dry.a);
        if (s.material->color() != c) s.material->setColor(c);
    }
}

}  // namespace game
