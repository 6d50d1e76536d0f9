#include "frontend/async_scene_loader.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/widget_group.hpp"

namespace game {

namespace {

// The engine's progress is a float share of build steps times 0.9, so "0.9"
// can come out a hair below 0.9f; this slack keeps the display at 60 and 90
// and ends the loop once the data is loaded.
constexpr float kProgressSlack = 1e-5f;

}  // namespace

void ASyncSceneLoader::DemoSceneLoadAsync(const std::string& scene) {
    LoadingPercentage->text = "0";
    LoadingScreen->object().setActive(true);
    engine().clock().setTimeScale(1.0f);
    BlackGui->TextOut = true;
    BlackGui->TextIn = false;
    startRoutine("CompleteDemoLoading", CompleteDemoLoading(scene));
}

eng::Routine ASyncSceneLoader::CompleteDemoLoading(std::string scene) {
    if (auto* group = LoadingScreen->object().get<eng::ui::WidgetGroup>()) group->blocksRaycasts = true;
    LoadingScreen->TextOut = false;
    LoadingScreen->TextIn = true;
    co_await eng::WaitSeconds{1.0f};

    async = engine().scenes().loadAsync(scene);
    async->allowSceneActivation = true;
    for (;;) {
        if (async->isDone()) co_return;
        const float progress = async->progress();
        showProgress(progress);
        if (progress + kProgressSlack >= 0.9f) co_return;
        co_await eng::NextFrame{};
    }
}

void ASyncSceneLoader::showProgress(float progress) {
    const float shown = progress + 0.1f;
    if (eng::SceneObject* bar = LoadingScaleImage.get()) {
        if (auto* image = bar->get<eng::ui::Image>()) image->setFillAmount(shown);
    }
    if (eng::SceneObject* mask = LoadingTextMaskImage.get()) {
        const eng::Vec3 s = mask->localScale();
        mask->setLocalScale({shown, s.y, s.z});
    }
}

void ASyncSceneLoader::update() {
    if (!async) return;
    const float percent = (async->progress() + kProgressSlack) * 100.0f;
    LoadingPercentage->text = std::to_string(static_cast<int>(percent));
}

}  // namespace game
