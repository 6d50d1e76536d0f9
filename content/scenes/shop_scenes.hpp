#pragma once
// The vehicle selection "BikeSelection" (bike_selection_scene.cpp) and the
// product store "ProductPurchase" (product_purchase_scene.cpp), and the
// pieces they share with the main menu's garage and mode panels.
#include <string>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/text.hpp"

namespace game {
class GarageBrowser;
}

namespace content {

void buildBikeSelectionScene(eng::Scene& scene);
void buildProductPurchaseScene(eng::Scene& scene);

namespace shop {

// A balance box at the top-right corner: a coin (or diamond) mark and the
// number. Returns the number's label.
eng::ui::Text& balanceBox(eng::SceneObject& parent, const std::string& name, eng::Vec2 anchor,
                          eng::Vec2 position, bool diamonds);

// A yes/no confirmation over the whole screen: the question is the text of
// the dialogue's first child's second child ("<name>/Panel/Heading").
// Returns the dialogue's root (hidden).
eng::SceneObject& confirmation(eng::SceneObject& canvas, const std::string& name, const std::string& question,
                               eng::Component& target);

// The not-enough-coins notice with its ok button (hidden).
eng::SceneObject& notEnoughCoins(eng::SceneObject& canvas, eng::Component& target);

// Keeps `label` on the table name of the vehicle the garage shows.
void showVehicleName(eng::SceneObject& on, game::GarageBrowser& garage, eng::ui::Text& label);

}  // namespace shop
}  // namespace content
