#pragma once
// The first scene's opener: shows the start animation, then opens the main
// menu directly (not through the loading scene).
#include <string>
#include <string_view>

#include "common/base/scene_names.hpp"
#include "engine/core/component.hpp"

namespace game {

class ZELKStartLoading : public eng::Behaviour<ZELKStartLoading> {
public:
    static constexpr std::string_view kTypeName = "ZELKStartLoading";

    std::string SceneToLoad = std::string(scenes::MainMenu);
    float AnimationTime = 1.0f;  // seconds of start animation

    void start() override;
    void StartLoading();

    static void declareOperations(eng::Operations<ZELKStartLoading>& ops) {
        ops.add("StartLoading", &ZELKStartLoading::StartLoading);
    }
};

}  // namespace game
