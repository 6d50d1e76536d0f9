#pragma once
// The asynchronous scene change with its loading screen.
//
// DemoSceneLoadAsync: the percentage reads "0", the loading screen is shown,
// the game clock is set back to 1 (a paused scene must not stall the load),
// the black cover fades out and the routine CompleteDemoLoading runs: it
// fades the loading screen in (blocking input underneath), waits 1 s of game
// time, starts the load and, once per frame until the engine reports 0.9,
// shows progress + 0.1 on the optional bar image (fill amount) and text mask
// (horizontal scale). Every frame while a load is pending the percentage
// shows the whole part of progress × 100.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/widgets/text.hpp"
#include "ui/zav_ui_fade.hpp"

namespace game {

class ASyncSceneLoader : public eng::Behaviour<ASyncSceneLoader> {
public:
    static constexpr std::string_view kTypeName = "ASyncSceneLoader";

    eng::Ref<ZAV_UIFade> BlackGui;
    eng::Ref<ZAV_UIFade> LoadingScreen;
    eng::Ref<eng::SceneObject> LoadingScaleImage;     // optional, carries an eng::ui::Image
    eng::Ref<eng::SceneObject> LoadingTextMaskImage;  // optional, scaled on x
    eng::Ref<eng::ui::Text> LoadingPercentage;
    std::shared_ptr<eng::AsyncSceneLoad> async;

    void DemoSceneLoadAsync(const std::string& scene);
    eng::Routine CompleteDemoLoading(std::string scene);

    void update() override;

    static void declareOperations(eng::Operations<ASyncSceneLoader>& ops) {
        ops.add("DemoSceneLoadAsync", &ASyncSceneLoader::DemoSceneLoadAsync);
    }

private:
    void showProgress(float progress);
};

}  // namespace game
