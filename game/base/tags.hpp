#pragma once
#include <string_view>

namespace game::tags {

// Carried by the driven vehicle; every gameplay trigger reacts only to it.
inline constexpr std::string_view Player = "Player";

}  // namespace game::tags
