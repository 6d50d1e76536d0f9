#pragma once
// The single entry point for a scene change, and the run-wide counters that
// outlive every scene.
//
// LoadLevel stores the target under "ZELKSceneToLoadName" and opens the
// loading scene, whose opener then reads the name and opens the target.
#include <string>
#include <string_view>

namespace game {

class ZELKApplication {
  public:
    // Name of the loading scene every ordinary scene change passes through.
    static constexpr std::string_view LoadingSceneName = "ZELKInGameLoadingAnimated";
    // Opened when the stored target names no scene.
    static constexpr std::string_view FallbackSceneName = "MainMenu";

    // Times the main menu has been shown during this run (not saved).
    static inline int MainMenuDisplayCount = 0;

    static void LoadLevel(std::string_view name);

    // The scene the loading scene should open: the stored target, or the main
    // menu (with a warning) when the stored name is empty or unregistered, so
    // the loading screen never waits forever.
    static std::string SceneToOpenFromLoading();
};

}  // namespace game
