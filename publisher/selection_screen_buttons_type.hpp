#pragma once
// The level-selection layout the publisher picks for a build.
#include <cstdint>

namespace game {

enum class SelectionScreenButtonsType : std::int32_t {
    SimpleButtons = 0,
    ScrollableButtons = 1,
    ExtraOption1 = 2,
    ExtraOption2 = 3,
    ExtraOption3 = 4,
    CustomIndex = 5,
};

}  // namespace game
