#pragma once
// The loading scene's opener with a loading screen: hands the scene named
// under "ZELKSceneToLoadName" to its asynchronous loader when it starts.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "frontend/async_scene_loader.hpp"

namespace game {

class LoadCustomSceneOnStart : public eng::Behaviour<LoadCustomSceneOnStart> {
public:
    static constexpr std::string_view kTypeName = "LoadCustomSceneOnStart";

    eng::Ref<ASyncSceneLoader> Loader;

    void start() override;
};

}  // namespace game
