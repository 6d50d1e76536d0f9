#pragma once
// Opens a fixed scene through the loading screen when it starts (a first
// scene that shows the loading screen before the main menu).
#include <string>
#include <string_view>

#include "common/base/scene_names.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "frontend/async_scene_loader.hpp"

namespace game {

class LoadCustomSceneOnStartWithSceneName : public eng::Behaviour<LoadCustomSceneOnStartWithSceneName> {
public:
    static constexpr std::string_view kTypeName = "LoadCustomSceneOnStartWithSceneName";

    std::string SceneName = std::string(scenes::MainMenu);
    eng::Ref<ASyncSceneLoader> Loader;

    void start() override;
};

}  // namespace game
