#pragma once
// The game's version text, "major.minor" (1.4): written once, as the
// project's version in CMakeLists.txt, which hands it to every module.
#include <string_view>

namespace eng {

inline constexpr std::string_view kGameVersion = OFFROAD_VERSION;

}  // namespace eng
