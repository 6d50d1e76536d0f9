#pragma once
// The road reads wet while it rains: the colours of the road's materials
// darken by `darkening` (0.3: to 70 %) when the scene's EffectsController
// starts the rain, and dry back to their own colours when it stops or a
// sunny preset runs. On the EffectsController's object.
//
// The level builder hands in the road's shared materials (addSurface); a
// material's colour when it is added is its dry colour. The colour is
// written only when the weather changes, so the static batches that draw
// the road are rebuilt once per change, not every frame.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/material.hpp"
#include "world/effects_controller.hpp"

namespace game {

class WetRoad : public eng::Behaviour<WetRoad> {
public:
    static constexpr std::string_view kTypeName = "WetRoad";

    eng::Ref<EffectsController> effects;  // found on the same object when unset
    float darkening = 0.3f;

    // Adds a road material; it takes the current weather at once.
    void addSurface(const std::shared_ptr<eng::Material>& material);
    bool wet() const { return wet_; }

    void onEnable() override;
    void update() override;

private:
    void apply();

    struct Surface {
        std::shared_ptr<eng::Material> material;
        eng::Vec4 dry;
    };
    std::vector<Surface> surfaces_;
    bool wet_ = false;
};

}  // namespace game
