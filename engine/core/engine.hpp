#pragma once
// The engine: owns the scenes, the clock, timed calls, routines, input, the
// saved-progress store and the services, and runs frames.
//
// One frame, in order:
//   1. input events applied; services' onFrameBegin (web requests polled);
//      one build step of each asynchronous scene load
//   2. pending start() calls; services' onInput (pointer and touch input
//      delivered to the widgets); fixed steps (0..n): components'
//      fixedUpdate(), then services' onFixedStep (physics step, contacts)
//   3. game time advances by the frame's game time
//   4. pending start() calls; update()
//   5. due timed calls, in due order
//   6. routines resumed
//   7. lateUpdate(); services' onLateFrame
//   8. end of frame: deferred destroys, a requested scene change, the store
//      commit of everything written this frame
//   9. services' onFrameEnd (rendering)
//
// Engine::current() is the engine in use on this thread, for class-wide
// operations that have no object at hand (the publisher's entry points, the
// steering settings, the master volume): the engine whose frame runs or ran
// last, or that makeCurrent() named; a new engine is current from its
// construction. When the current engine is destroyed, the newest other
// engine alive on the thread becomes current (none: nullptr).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/app_services.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine_service.hpp"
#include "engine/core/game_clock.hpp"
#include "engine/core/input.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/timed_calls.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/store/store.hpp"

namespace eng {

namespace detail {
class EngineAccess;
}

// A read-only view of one of the engine's live lists (Engine::liveList).
template <class T>
class LiveView {
public:
    explicit LiveView(const std::vector<Component*>* items) : items_(items) {}
    size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    T* operator[](size_t i) const { return static_cast<T*>((*items_)[i]); }
    class iterator {
    public:
        explicit iterator(Component* const* p) : p_(p) {}
        T* operator*() const { return static_cast<T*>(*p_); }
        iterator& operator++() {
            ++p_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return p_ != o.p_; }

    private:
        Component* const* p_;
    };
    iterator begin() const { return iterator(items_ ? items_->data() : nullptr); }
    iterator end() const { return iterator(items_ ? items_->data() + items_->size() : nullptr); }

private:
    const std::vector<Component*>* items_;
};

struct EngineConfig {
    // Where saved progress and downloads go; empty: the store lives in memory.
    std::filesystem::path persistentDataPath;
    // The shipped data folder (assets/).
    std::filesystem::path shippedDataPath;
    // Keep saved progress in memory only, even with a data path (tests).
    bool memoryStore = false;
    // Why this run must not write its saved progress (it cannot be sure it is
    // the only copy on the folder): the store is read and kept in memory.
    // Empty: the store is written as usual.
    std::string storeReadOnlyReason;
    // Asked before every write of the store; an answer other than "" stops
    // writing for the rest of the run (StoreOptions::writeGuard).
    std::function<std::string()> storeWriteGuard;
    uint32_t seed = 5489u;
    bool headless = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();
    static Engine& get();  // current(), which must exist
    // Makes this engine the current one (a test using two engines).
    void makeCurrent();

    const EngineConfig& config() const { return config_; }
    // "" while this run may write files in its data folder; else why not (it
    // cannot be sure it is the only copy on the folder: see
    // EngineConfig::storeReadOnlyReason and storeWriteGuard). Every writer of
    // data-folder files asks before it writes.
    std::string dataFolderWriteProblem() const;
    bool headless() const { return config_.headless; }

    GameClock& clock() { return clock_; }
    TimedCalls& timedCalls() { return timers_; }
    SceneManager& scenes() { return scenes_; }
    Input& input() { return input_; }
    Store& store() { return *store_; }
    Random& random() { return random_; }
    WallClock& wallClock() { return wallClock_; }
    AppServices& app() { return *app_; }
    void setAppServices(std::unique_ptr<AppServices> app);

    // Runs one frame of `realSeconds` real time.
    void frame(double realSeconds);
    // Commits the store and marks the engine as quitting.
    void quit();
    bool quitRequested() const { return app_->quitRequested(); }

    // --- objects
    // Creates an object in the scene being built, else in the active scene.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Clones `original` with its children, components and fields under
    // `parent` (or as a root). References inside the copied tree point to the
    // copies. The clone is active when the original was.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    void destroy(SceneObject& object) { object.destroy(); }
    void destroy(Component& component) { component.destroy(); }
    // Moves a root object (with its children) into the persistent scene.
    void dontDestroyOnLoad(SceneObject& object);
    Scene& persistentScene() { return *persistent_; }
    Scene* activeScene() const { return active_.get(); }
    // The scene that new objects go into right now.
    Scene& currentBuildScene();

    // --- lookups: active objects only
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    // A path "Root/Child" over all objects, active or not (automation).
    SceneObject* findPathAnyState(std::string_view path) const;
    // Calls `fn` for every object of the active and persistent scenes.
    void forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive = false) const;

    // --- live lists (see LiveList in component.hpp)
    // The components on the live list `Key` (default T), as T, in no
    // particular order; the version changes whenever one joins or leaves it
    // or touchLiveList() is called for it.
    template <class T, class Key = T>
    LiveView<T> liveList() const;
    template <class Key>
    uint64_t liveListVersion() const;
    // Marks list `key` changed (a member changed in a way its readers cache).
    void touchLiveList(const std::type_info& key);

    // --- services
    template <class S>
    S* service() const;
    template <class S, class... Args>
    S& addService(Args&&... args);

    // Statistics for benchmarks and tests.
    size_t updateListSize() const;
    size_t routineCount() const { return routines_.size(); }

private:
    // The plumbing that components, objects, the scene manager and the test
    // harness call, reached through detail::EngineAccess
    // (engine/core/internal/engine_access.hpp) so that the public section
    // above is the engine's whole API.
    friend class detail::EngineAccess;

    void componentAdded(Component& c);
    void refreshLive(Component& c);
    void objectActivityChanged(SceneObject& o);
    void requestDestroy(SceneObject& o);
    void requestDestroy(Component& c);
    void startRoutine(Component& owner, std::string name, Routine routine);
    void stopRoutine(Component& owner, std::string_view name);
    void stopAllRoutines(Component& owner);
    bool routineRunning(const Component& owner, std::string_view name) const;
    // Tears the active scene down and makes `scene` (not yet live) active.
    void beginSceneReplacement(std::unique_ptr<Scene> scene);
    // Wakes the active scene's objects and tells the services.
    void activateBuiltScene();
    void setBuildScene(Scene* scene) { building_ = scene; }

    struct RoutineSlot {
        Component* owner;
        std::string name;
        Routine routine;
        Ticks untilTicks = 0;
        double untilReal = 0.0;
        uint64_t waitFrame = 0;
        bool stopped = false;
        bool running = false;
    };

    void forEachService(void (EngineService::*hook)(Engine&));
    void wake(Component& c);
    void setLive(Component& c, bool live);
    void addToList(std::vector<Component*>& list, Component& c, int& slot);
    void removeFromList(std::vector<Component*>& list, int& slot);
    void compactLists();
    void runStarts();
    void runList(std::vector<Component*>& list, void (Component::*hook)());
    void resumeRoutines();
    void advanceRoutine(RoutineSlot& slot);
    void processDestroys();
    void destroyNow(SceneObject& o);
    void teardownScene(Scene& scene);
    void wakeScene(Scene& scene);

    EngineConfig config_;
    GameClock clock_;
    TimedCalls timers_;
    Input input_;
    Random random_;
    WallClock wallClock_;
    std::unique_ptr<AppServices> app_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    SceneManager scenes_;

    std::vector<Component*> updateList_, lateUpdateList_, fixedUpdateList_;
    bool listsDirty_ = false;
    std::vector<Component*> startQueue_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    bool routinesDirty_ = false;
    std::vector<std::shared_ptr<SceneObject>> destroyObjects_;
    std::vector<std::shared_ptr<Component>> destroyComponents_;

    struct LiveList {
        std::vector<Component*> items;
        uint64_t version = 0;
    };
    const LiveList* findLiveList(const std::type_info& key) const;
    std::unordered_map<std::type_index, LiveList> liveLists_;

    std::vector<std::unique_ptr<EngineService>> serviceList_;
    std::unordered_map<std::type_index, EngineService*> services_;
    int suspendWake_ = 0;
};

// ---- templates

template <class T>
T* Engine::findObjectOfType() const {
    T* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found) found = o.get<T>();
    });
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<T*> out;
    forEachObject([&](SceneObject& o) {
        for (T* t : o.getAll<T>()) out.push_back(t);
    });
    return out;
}

template <class T, class Key>
LiveView<T> Engine::liveList() const {
    const LiveList* l = findLiveList(typeid(Key));
    return LiveView<T>(l ? &l->items : nullptr);
}

template <class Key>
uint64_t Engine::liveListVersion() const {
    const LiveList* l = findLiveList(typeid(Key));
    return l ? l->version : 0;
}

template <class S>
S* Engine::service() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
}

template <class S, class... Args>
S& Engine::addService(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    services_[std::type_index(typeid(S))] = s.get();
    serviceList_.push_back(std::move(s));
    return ref;
}

}  // namespace eng
