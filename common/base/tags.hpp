#pragma once
#include <string_view>

namespace game::tags {

// Carried by the driven vehicle; every gameplay trigger reacts only to it.
inline constexpr std::string_view Player = "Player";
// Carried by the hazard strips beside the road; the vehicles' contact
// handler restarts the level when the vehicle touches one.
inline constexpr std::string_view Hazard = "Hazard";

}  // namespace game::tags
