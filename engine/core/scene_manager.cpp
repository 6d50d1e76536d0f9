#include "engine/core/scene_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace eng {

SceneManager::~SceneManager() = default;

void SceneManager::add(std::string name, SceneStep builder) { scenes_[std::move(name)] = {std::move(builder)}; }

void SceneManager::addSteps(std::string name, std::vector<SceneStep> steps) { scenes_[std::move(name)] = std::move(steps); }

bool SceneManager::has(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::vector<std::string> SceneManager::names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : scenes_) out.push_back(n);
    return out;
}

void SceneManager::load(std::string_view name) {
    if (!has(name)) {
        log::errorf("Scene \"{}\" is not registered; it cannot be loaded", name);
        return;
    }
    pendingSync_ = std::string(name);
    hasPendingSync_ = true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadAsync(std::string_view name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name_ = std::string(name);
    if (!has(name)) {
        log::errorf("Scene \"{}\" is not registered; it cannot be loaded", name);
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    op->staging_ = std::make_unique<Scene>(engine_, std::string(name));
    asyncLoads_.push_back(op);
    return op;
}

std::string SceneManager::activeSceneName() const {
    Scene* s = engine_.activeScene();
    return s ? s->name() : std::string();
}

Scene* SceneManager::activeScene() const { return engine_.activeScene(); }

void SceneManager::stepAsyncLoads() {
    for (auto& op : asyncLoads_) {
        const auto& steps = scenes_.find(op->name_)->second;
        if (op->nextStep_ < steps.size()) {
            Scene& s = *op->staging_;
            engine_.setBuildScene(&s);
            try {
                steps[op->nextStep_](s);
            } catch (const std::exception& e) {
                log::errorf("Building scene \"{}\" failed: {}", op->name_, e.what());
            }
            engine_.setBuildScene(nullptr);
            ++op->nextStep_;
            // Exactly 0.9 once built: loading screens compare against it.
            op->progress_ = op->nextStep_ == steps.size()
                                ? 0.9f
                                : 0.9f * static_cast<float>(op->nextStep_) / static_cast<float>(steps.size());
        }
    }
}

void SceneManager::applyPendingChange() {
    if (hasPendingSync_) {
        hasPendingSync_ = false;
        const std::string name = pendingSync_;
        // The old scene goes first, so the new one is built into a clean engine.
        engine_.beginSceneReplacement(std::make_unique<Scene>(engine_, name));
        Scene* fresh = engine_.activeScene();
        engine_.setBuildScene(fresh);
        for (const auto& step : scenes_.find(name)->second) {
            try {
                step(*fresh);
            } catch (const std::exception& e) {
                log::errorf("Building scene \"{}\" failed: {}", name, e.what());
            }
        }
        engine_.setBuildScene(nullptr);
        engine_.activateBuiltScene();
        ++loadCount_;
        // A synchronous load supersedes loads still in progress.
        for (auto& op : asyncLoads_) op->done_ = true;
        asyncLoads_.clear();
        return;
    }
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto op = asyncLoads_[i];
        const auto& steps = scenes_.find(op->name_)->second;
        if (op->nextStep_ < steps.size() || !op->allowSceneActivation) continue;
        // The first finished load that may activate replaces the scene; any
        // others are superseded.
        engine_.replaceActiveScene(std::move(op->staging_));
        ++loadCount_;
        op->progress_ = 1.0f;
        op->done_ = true;
        for (auto& other : asyncLoads_) other->done_ = true;
        asyncLoads_.clear();
        return;
    }
}

}  // namespace eng
