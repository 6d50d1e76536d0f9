#pragma once
// The loading scene's instant opener: opens the scene named under
// "ZELKSceneToLoadName" as soon as it starts, with nothing shown in between.
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class ZELKInGameLoading : public eng::Behaviour<ZELKInGameLoading> {
public:
    static constexpr std::string_view kTypeName = "ZELKInGameLoading";

    void start() override;
};

}  // namespace game
