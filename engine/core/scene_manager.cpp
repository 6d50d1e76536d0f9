/*
 * Keeps the registered scene builders and carries out scene changes in two stages: requests are
 * only recorded, and the change happens later. load() notes a name for applyPendingChange(), which
 * tears down the old scene, builds the new one and wakes it. loadAsync() queues a staging scene
 * that stepAsyncLoads() fills one builder step per call, until applyPendingChange() swaps it in. A
 * throwing step is recorded as a failure and leads to the fallback scene if one can be used.
 */
#include "engine/core/scene_manager.hpp"

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/internal/engine_access.hpp"
#include "engine/core/scene.hpp"

namespace eng {

SceneManager::~SceneManager() = default;

void SceneManager::add(std::string name, SceneStep builder) {
    scenes_[std::move(name)] = {std::move(builder)};
}

void SceneManager::addSteps(std::string name, std::vector<SceneStep> steps) {
    scenes_[std::move(name)] = std::move(steps);
}

bool SceneManager::has(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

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
    // Only the latest request is kept: a second load() before the change is applied replaces the
    // first.
    pendingSync_ = std::string(name);
    hasPendingSync_ = true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadAsync(std::string_view name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name_ = std::string(name);
    if (!has(name)) {
        log::errorf("Scene \"{}\" is not registered; it cannot be loaded", name);
        op->failed_ = true;
        // An unknown name yields an operation that is already finished and never queued, so the
        // later lookups by name can rely on finding their entry.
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

Scene* SceneManager::activeScene() const {
    return engine_.activeScene();
}

std::optional<SceneLoadFailure> SceneManager::takeFailure() {
    std::optional<SceneLoadFailure> out = std::move(failure_);
    // Moving from an optional leaves it engaged, so without this reset the same failure would be
    // reported again.
    failure_.reset();
    return out;
}

void SceneManager::recordFailure(const std::string& name, const std::string& error) {
    log::errorf("Building scene \"{}\" failed: {}", name, log::outside(error, 1000));
    // Holds one failure at a time: if the fallback scene fails as well, its error replaces that of
    // the scene first asked for.
    failure_ = SceneLoadFailure{name, error};
}

// Excluding the failing scene itself keeps a broken fallback scene from being reopened over and
// over.
bool SceneManager::canFallBackFrom(const std::string& name) const {
    return !failureScene_.empty() && failureScene_ != name && has(failureScene_);
}

namespace {

// Runs one builder step; the error text when it throws.
std::optional<std::string> runStep(const SceneStep& step, Scene& scene) {
    try {
        step(scene);
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("an exception that is not a std::exception");
    }
    return std::nullopt;
}

}  // namespace

// `name` must be registered, as the lookup is not checked. Building stops at the first step that
// throws, and objects made up to then stay in the scene.
bool SceneManager::buildAll(Scene& scene, const std::string& name) {
    detail::EngineAccess::setBuildScene(engine_, &scene);
    bool ok = true;
    for (const auto& step : scenes_.find(name)->second) {
        if (auto error = runStep(step, scene)) {
            recordFailure(name, *error);
            ok = false;
            break;
        }
    }
    detail::EngineAccess::setBuildScene(engine_, nullptr);
    return ok;
}

void SceneManager::stepAsyncLoads() {
    bool anyFailed = false;
    for (auto& op : asyncLoads_) {
        const auto& steps = scenes_.find(op->name_)->second;
        if (op->nextStep_ < steps.size()) {
            Scene& s = *op->staging_;
            detail::EngineAccess::setBuildScene(engine_, &s);
            std::optional<std::string> error = runStep(steps[op->nextStep_], s);
            detail::EngineAccess::setBuildScene(engine_, nullptr);
            if (error) {
                recordFailure(op->name_, *error);
                op->failed_ = true;
                op->done_ = true;
                anyFailed = true;
                if (canFallBackFrom(op->name_)) {
                    log::errorf("Opening \"{}\" instead of \"{}\"", failureScene_, op->name_);
                    // Only records the request. When it is applied, it also supersedes the other
                    // loads still in progress.
                    load(failureScene_);
                }
                continue;
            }
            // With four steps, progress reads 0.225, 0.45 and 0.675, then 0.9 after the last; the
            // step to 1.0 comes with activation.
            ++op->nextStep_;
            // Exactly 0.9 once built: loading screens compare against it.
            op->progress_ = op->nextStep_ == steps.size()
                                ? 0.9f
                                : 0.9f * static_cast<float>(op->nextStep_) / static_cast<float>(steps.size());
        }
    }
    // Failed loads are removed after the loop, because erasing inside it would invalidate the
    // iteration.
    if (anyFailed) {
        for (auto& op : asyncLoads_) {
            if (op->failed_) op->staging_.reset();
        }
        std::erase_if(asyncLoads_, [](const std::shared_ptr<AsyncSceneLoad>& op) { return op->failed_; });
    }
}

void SceneManager::applyPendingChange() {
    if (hasPendingSync_) {
        // Cleared before building, and the name copied, so a load() made by a builder step stays
        // pending for the next call instead of being lost.
        hasPendingSync_ = false;
        const std::string name = pendingSync_;
        // The old scene goes first, so the new one is built into a clean engine.
        detail::EngineAccess::beginSceneReplacement(engine_, std::make_unique<Scene>(engine_, name));
        // The fallback replaces the partly built scene. Without a usable fallback, the partly
        // built scene is the one activated below.
        if (!buildAll(*engine_.activeScene(), name) && canFallBackFrom(name)) {
            log::errorf("Opening \"{}\" instead of \"{}\"", failureScene_, name);
            detail::EngineAccess::beginSceneReplacement(engine_,
                                                        std::make_unique<Scene>(engine_, failureScene_));
            buildAll(*engine_.activeScene(), failureScene_);
        }
        detail::EngineAccess::activateBuiltScene(engine_);
        ++loadCount_;
        // A synchronous load supersedes loads still in progress.
        for (auto& op : asyncLoads_) op->done_ = true;
        asyncLoads_.clear();
        return;
    }
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        // A copy of the pointer, not a reference, so the operation outlives the clearing of the
        // list below.
        auto op = asyncLoads_[i];
        const auto& steps = scenes_.find(op->name_)->second;
        // A fully built load waits here for as long as its activation is not allowed, and later
        // loads in the list may overtake it.
        if (op->nextStep_ < steps.size() || !op->allowSceneActivation) continue;
        // The first finished load that may activate replaces the scene; any
        // others are superseded.
        detail::EngineAccess::replaceActiveScene(engine_, std::move(op->staging_));
        ++loadCount_;
        op->progress_ = 1.0f;
        op->done_ = true;
        for (auto& other : asyncLoads_) other->done_ = true;
        asyncLoads_.clear();
        return;
    }
}

}  // namespace eng
