#pragma once
// The single entry point for a scene change, and the run-wide counters that
// outlive every scene (class-wide state, one set per engine: ClassWide).
//
// LoadLevel stores the target under "ZELKSceneToLoadName" and opens the
// loading scene, whose opener then reads the name and opens the target.
#include <string>
#include <string_view>

#include "common/base/scene_names.hpp"
#include "engine/core/engine_service.hpp"

namespace game {

class ZELKApplication {
public:
    // Name of the loading scene every ordinary scene change passes through.
    static constexpr std::string_view LoadingSceneName = scenes::Loading;
    // Opened when the stored target names no scene.
    static constexpr std::string_view FallbackSceneName = scenes::MainMenu;

    // The class-wide fields, one set per engine.
    struct ClassWide : eng::EngineService {
        int MainMenuDisplayCount = 0;
    };
    // Times the main menu has been shown during this run (not saved), of the
    // current engine.
    static int& MainMenuDisplayCount();

    static void LoadLevel(std::string_view name);

    // The scene the loading scene should open: the stored target, or the main
    // menu (with a warning) when the stored name is empty or unregistered, so
    // the loading screen never waits forever.
    static std::string SceneToOpenFromLoading();
};

}  // namespace game
