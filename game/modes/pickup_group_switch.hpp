#pragma once
// Keeps a level's mode pickups in play only while the level is.
//
// The time and fuel pickups hang under the mode roots (TimerCollectibles,
// FuelCollectibles) that the mode rules show or hide, one group per level.
// This component sits inside the level's checkpoint group, which only the
// level in play has active: while it is live it shows its `Pickups` groups,
// and when it stops being live (the game moved on to another level) it
// hides them. A pickup is thus in play when its mode and its level both
// are, and the pickups of other levels cost neither physics nor drawing.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class PickupGroupSwitch : public eng::Behaviour<PickupGroupSwitch> {
public:
    static constexpr std::string_view kTypeName = "PickupGroupSwitch";

    std::vector<eng::Ref<eng::SceneObject>> Pickups;

    void onEnable() override;
    void onDisable() override;

private:
    void showPickups(bool on);
};

}  // namespace game
