#pragma once
// Scenes registered by name as builders, and the two ways to load them.
//
//  - load(name): a synchronous, replacing load. It happens at the end of the
//    current frame: the old scene's objects are destroyed (the persistent
//    ones stay), the builder fills the new scene, then its components wake.
//  - loadAsync(name): builds the scene in steps, one step per frame, while
//    the old scene keeps running. progress() reports real progress: the
//    share of steps built times 0.9, so 0.9 when built. With
//    allowSceneActivation (default true) the built scene replaces the old
//    one at the end of the frame after the last step; progress() is then
//    1.0 and isDone() true. With it false, the load waits at 0.9.
//  - A builder is one function, or several steps for a real progress bar.
//  - Loading a name nobody registered logs an error and changes nothing.
//  - A builder (or one of its steps) that throws fails its load: the error
//    is logged, the half-built scene is dropped and, when a failure scene is
//    set (setFailureScene), that scene opens instead with a synchronous
//    load at the end of the frame; the failure waits in takeFailure() for
//    that scene to show it. A failed asynchronous load is done and failed().
//    Without a failure scene (or when the failure scene itself fails), an
//    asynchronous load leaves the old scene running and a synchronous one
//    leaves what its builder built.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/pollable.hpp"

namespace eng {

class Scene;
class Engine;

using SceneStep = std::function<void(Scene&)>;

class AsyncSceneLoad : public Pollable {
public:
    bool isDone() const override { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    size_t nextStep_ = 0;
    std::unique_ptr<Scene> staging_;
};

// A scene load whose builder threw: the scene's name and the error.
struct SceneLoadFailure {
    std::string scene;
    std::string error;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    void add(std::string name, SceneStep builder);
    void addSteps(std::string name, std::vector<SceneStep> steps);
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;

    void load(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> loadAsync(std::string_view name);

    // The active scene's name ("" before the first load).
    std::string activeSceneName() const;
    Scene* activeScene() const;
    // Number of scene replacements so far.
    uint64_t loadCount() const { return loadCount_; }

    // The scene opened when building another one fails ("": none).
    void setFailureScene(std::string name) { failureScene_ = std::move(name); }
    const std::string& failureScene() const { return failureScene_; }
    // The last failed load, handed out once (to the failure scene's builder).
    std::optional<SceneLoadFailure> takeFailure();

    // Engine use.
    void stepAsyncLoads();      // one build step of each async load (frame start)
    void applyPendingChange();  // end of frame

private:
    // Runs every step of `name` into `scene`; false (the failure recorded)
    // when one throws, and the remaining steps are skipped.
    bool buildAll(Scene& scene, const std::string& name);
    void recordFailure(const std::string& name, const std::string& error);
    bool canFallBackFrom(const std::string& name) const;

    Engine& engine_;
    std::map<std::string, std::vector<SceneStep>, std::less<>> scenes_;
    std::string pendingSync_;
    bool hasPendingSync_ = false;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
    uint64_t loadCount_ = 0;
    std::string failureScene_;
    std::optional<SceneLoadFailure> failure_;
};

}  // namespace eng
