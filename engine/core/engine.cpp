/*
 * Runs the frame loop and moves components through awake, enable, start, update and disable.
 * frame() drives the phases; the lifecycle half decides which components those phases reach. A
 * component is live when refreshLive() finds all its conditions met; setLive() then enters it in
 * the update lists, the start queue and its live list, and takes it out of the update lists and
 * live list when that ends. Leaving an update list only empties a slot, so hooks may switch
 * components while a list is walked, and compactLists() closes the gaps between phases. Per-thread
 * pointers record which engine static calls reach.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <unordered_set>

#include "engine/base/log.hpp"
#include "engine/core/internal/guarded_hook.hpp"

namespace eng {

using detail::guarded;

namespace {

// Which engine class-wide operations reach is a property of the thread
// running the engine, so these three are per thread, not per engine.
thread_local Engine* tCurrent = nullptr;
// The engine whose frame is running, if any.
thread_local Engine* tFraming = nullptr;
// Engines alive on this thread, oldest first.
thread_local std::vector<Engine*> tLive;

}  // namespace

// Members initialise in declaration order, so config_ is filled before random_ reads the seed from
// it. The parameter has been moved from by then; the body reads config_ as well.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      app_(std::make_unique<AppServices>()),
      scenes_(*this) {
    tLive.push_back(this);
    tCurrent = this;
    app_->setPersistentDataPath(config_.persistentDataPath);
    app_->setShippedDataPath(config_.shippedDataPath);
    // An in-memory store gets neither the read-only reason nor the write guard; both matter only
    // to the file.
    if (config_.persistentDataPath.empty() || config_.memoryStore) {
        store_ = Store::inMemory();
    } else {
        StoreOptions options;
        options.readOnly = !config_.storeReadOnlyReason.empty();
        options.readOnlyReason = config_.storeReadOnlyReason;
        options.writeGuard = config_.storeWriteGuard;
        store_ = Store::open(config_.persistentDataPath / "progress.sqlite3", options);
    }
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    // Set directly instead of through wakeScene(), as neither scene holds an object yet.
    persistent_->live_ = true;
    active_ = std::make_unique<Scene>(*this, "");
    active_->live_ = true;
}

Engine::~Engine() {
    // The components' onDestroy and the services' destructors reach this
    // engine's class-wide state, so it is current while it goes.
    Engine* resume = tCurrent != this ? tCurrent : nullptr;
    // Set before any teardown. If another engine was current it is put back at the end; otherwise
    // the newest one left takes over: with A and B alive and B current, destroying B makes A
    // current.
    tCurrent = this;
    if (active_) teardownScene(*active_);
    teardownScene(*persistent_);
    processDestroys();
    routines_.clear();
    timers_.clear();
    active_.reset();
    persistent_.reset();
    serviceList_.clear();
    services_.clear();
    // Closed only after components and services are gone, so their last callbacks still find an
    // open store.
    if (store_) store_->close();
    tLive.erase(std::remove(tLive.begin(), tLive.end(), this), tLive.end());
    tCurrent = resume ? resume : tLive.empty() ? nullptr : tLive.back();
}

std::string Engine::dataFolderWriteProblem() const {
    // A fixed reason wins and the guard is not asked; with neither, the answer is "".
    if (!config_.storeReadOnlyReason.empty()) return config_.storeReadOnlyReason;
    return config_.storeWriteGuard ? config_.storeWriteGuard() : std::string();
}

Engine* Engine::current() {
    return tCurrent;
}

void Engine::makeCurrent() {
    tCurrent = this;
}

Engine& Engine::get() {
    if (!tCurrent) throw std::logic_error("no engine is running on this thread");
    return *tCurrent;
}

void Engine::setAppServices(std::unique_ptr<AppServices> app) {
    // The new services take over the paths of the old ones, which must be read before app_ is
    // replaced. `app` must not be null.
    app->setPersistentDataPath(app_->persistentDataPath());
    app->setShippedDataPath(app_->shippedDataPath());
    app_ = std::move(app);
}

// ---------------------------------------------------------------- frame

void Engine::frame(double realSeconds) {
    // Remembered so that a frame run from inside another engine's frame can hand the thread back
    // to it.
    Engine* outerFrame = tFraming;
    tFraming = this;
    tCurrent = this;

    input_.beginFrame();
    clock_.beginFrame(realSeconds);
    forEachService(&EngineService::onFrameBegin);
    scenes_.stepAsyncLoads();

    // Needed before the fixed steps: runList() skips components that have not started.
    runStarts();
    forEachService(&EngineService::onInput);
    while (clock_.takeFixedStep()) {
        clock_.setInFixedStep(true);
        runList(fixedUpdateList_, &Component::fixedUpdate);
        forEachService(&EngineService::onFixedStep);
        clock_.setInFixedStep(false);
    }
    clock_.advance();

    // Again, for components that went live during input or the fixed steps, so they get update()
    // this frame. One that goes live for the first time during update() waits for the next frame's
    // runStarts().
    runStarts();
    runList(updateList_, &Component::update);
    timers_.fireDue(clock_.nowTicks());
    resumeRoutines();
    runList(lateUpdateList_, &Component::lateUpdate);
    forEachService(&EngineService::onLateFrame);

    // The order matters: destroys empty list slots, a scene change can empty more, and compaction
    // renumbers slots, which is only possible while no list is being walked. The commit comes last
    // to include what those callbacks wrote.
    processDestroys();
    scenes_.applyPendingChange();
    if (listsDirty_) compactLists();
    if (store_->hasPendingChanges()) store_->commit();

    forEachService(&EngineService::onFrameEnd);
    // This engine stays current after its frame, unless the frame ran
    // inside another engine's frame.
    tFraming = outerFrame;
    tCurrent = outerFrame ? outerFrame : this;
}

void Engine::forEachService(void (EngineService::*hook)(Engine&)) {
    // By index: a hook may add a service (the first canvas built in a callback).
    for (size_t i = 0; i < serviceList_.size(); ++i) (serviceList_[i].get()->*hook)(*this);
}

void Engine::quit() {
    store_->commit();
    app_->requestQuit();
}

size_t Engine::updateListSize() const {
    return static_cast<size_t>(
        std::count_if(updateList_.begin(), updateList_.end(), [](Component* c) { return c; }));
}

void Engine::runStarts() {
    if (startQueue_.empty()) return;
    std::vector<Component*> queue;
    // Swapped out so that components queued by a start() go into a fresh queue, left for the next
    // runStarts().
    queue.swap(startQueue_);
    for (Component* c : queue) {
        if (!c) continue;
        // Cleared even when the component is skipped below; otherwise one switched off before its
        // start() could not be queued again when it returns.
        c->startQueued_ = false;
        if (!c->live_ || c->started_) continue;
        // Set before the call, so a component switched off and on inside its own start() is not
        // queued twice.
        c->started_ = true;
        guarded(*c, "start", [&] { c->start(); });
    }
}

void Engine::runList(std::vector<Component*>& list, void (Component::*hook)()) {
    const char* name = hook == &Component::update       ? "update"
                       : hook == &Component::lateUpdate ? "lateUpdate"
                                                        : "fixedUpdate";
    // By index with a fresh size, because a hook may append to this list and reallocate it.
    // Entries emptied during the walk are null and skipped.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->live_) continue;
        guarded(*c, name, [&] { (c->*hook)(); });
    }
}

void Engine::addToList(std::vector<Component*>& list, Component& c, int& slot) {
    // A slot of -1 means "not in the list"; any other value is the component's index, so a second
    // add does nothing.
    if (slot >= 0) return;
    slot = static_cast<int>(list.size());
    list.push_back(&c);
}

void Engine::removeFromList(std::vector<Component*>& list, int& slot) {
    if (slot < 0) return;
    // Emptied, not erased: erasing would shift later entries under a running runList() and make
    // their stored slots wrong.
    list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    listsDirty_ = true;
}

void Engine::compactLists() {
    auto compact = [](std::vector<Component*>& list, int Component::*slot) {
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            // Keeps the order and rewrites each slot: [A, null, B] becomes [A, B], and B's slot
            // goes from 2 to 1.
            list[w] = list[r];
            list[w]->*slot = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
    };
    compact(updateList_, &Component::updateSlot_);
    compact(lateUpdateList_, &Component::lateUpdateSlot_);
    compact(fixedUpdateList_, &Component::fixedUpdateSlot_);
    listsDirty_ = false;
}

// ---------------------------------------------------------------- lifecycle

void Engine::wake(Component& c) {
    if (c.awake_ || c.destroyRequested_) return;
    // Set first, so awake() runs at most once even if it leads back here.
    c.awake_ = true;
    guarded(c, "awake", [&] { c.awake(); });
}

void Engine::setLive(Component& c, bool live) {
    if (c.live_ == live) return;
    // All bookkeeping precedes the hooks, so an onEnable() that switches its own component off
    // finds complete lists to leave.
    c.live_ = live;
    const unsigned h = c.hooks();
    if (live) {
        if (h & kHookUpdate) addToList(updateList_, c, c.updateSlot_);
        if (h & kHookLateUpdate) addToList(lateUpdateList_, c, c.lateUpdateSlot_);
        if (h & kHookFixedUpdate) addToList(fixedUpdateList_, c, c.fixedUpdateSlot_);
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
        if (const std::type_info* key = c.liveListType()) {
            LiveList& l = liveLists_[std::type_index(*key)];
            // The key is kept so that leaving uses the very list that was joined.
            c.liveKey_ = key;
            c.liveSlot_ = static_cast<int>(l.items.size());
            l.items.push_back(&c);
            ++l.version;
        }
        guarded(c, "onEnable", [&] { c.onEnable(); });
    } else {
        if (c.liveKey_) {
            // Swap with the last: leaving costs the same however long the list.
            LiveList& l = liveLists_[std::type_index(*c.liveKey_)];
            Component* last = l.items.back();
            // With [A, B, C], A leaving gives [C, B] and C takes slot 0. When the leaver is itself
            // last, it is written onto itself and its slot still ends at -1 below.
            l.items[static_cast<size_t>(c.liveSlot_)] = last;
            last->liveSlot_ = c.liveSlot_;
            l.items.pop_back();
            ++l.version;
            c.liveKey_ = nullptr;
            c.liveSlot_ = -1;
        }
        removeFromList(updateList_, c.updateSlot_);
        removeFromList(lateUpdateList_, c.lateUpdateSlot_);
        removeFromList(fixedUpdateList_, c.fixedUpdateSlot_);
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

const Engine::LiveList* Engine::findLiveList(const std::type_info& key) const {
    auto it = liveLists_.find(std::type_index(key));
    return it == liveLists_.end() ? nullptr : &it->second;
}

void Engine::touchLiveList(const std::type_info& key) {
    // Creates the list when nobody has joined yet, so the version moves from 0 to 1 even then.
    ++liveLists_[std::type_index(key)].version;
}

void Engine::refreshLive(Component& c) {
    SceneObject& o = *c.object_;
    // The one place that derives liveness; call it after any of these inputs changes. Repeating it
    // is harmless, since setLive() ignores an unchanged state.
    const bool should =
        c.awake_ && c.enabled_ && o.activeInHierarchy_ && !c.destroyRequested_ && o.scene_ && o.scene_->live_;
    setLive(c, should);
}

void Engine::componentAdded(Component& c) {
    SceneObject& o = *c.object_;
    // Components skipped here are woken later, by wakeScene() or at the end of instantiate().
    if (!o.scene_ || !o.scene_->live_ || !o.activeInHierarchy_ || suspendWake_ > 0) return;
    wake(c);
    refreshLive(c);
}

void Engine::objectActivityChanged(SceneObject& o) {
    if (!o.scene_ || !o.scene_->live_ || suspendWake_ > 0) return;
    // Copy: callbacks may add components.
    auto comps = o.components_;
    if (o.activeInHierarchy_) {
        // Two passes, so every component's awake() has been called before the first onEnable().
        // The owner check skips components that a callback took off this object.
        for (auto& c : comps) wake(*c);
        for (auto& c : comps) {
            if (c->object_ == &o) refreshLive(*c);
        }
    } else {
        for (auto& c : comps) {
            refreshLive(*c);
            // setLive() leaves routines alone; it is the object's going inactive that ends them
            // here.
            stopAllRoutines(*c);
        }
    }
}

void Engine::wakeScene(Scene& scene) {
    // Must come first: refreshLive() and componentAdded() treat components of a scene that is not
    // live as off.
    scene.live_ = true;
    // Over a copy of the object list, again for the objects created while
    // waking (appended), until none is new: a component that moves its
    // object to the persistent scene while it wakes (dontDestroyOnLoad)
    // takes that subtree out of the list, which must not make the objects
    // behind it miss their wake-up.
    std::unordered_set<const SceneObject*> done;
    std::vector<std::shared_ptr<SceneObject>> batch = scene.objects_;
    while (!batch.empty()) {
        for (const std::shared_ptr<SceneObject>& o : batch) {
            // Inactive objects count as done too; if activated later, objectActivityChanged()
            // wakes them.
            if (!done.insert(o.get()).second) continue;
            if (!o->activeInHierarchy_ || o->destroyRequested_) continue;
            auto comps = o->components_;
            for (auto& c : comps) {
                wake(*c);
                if (c->object_ == o.get()) refreshLive(*c);
            }
        }
        batch.clear();
        for (const std::shared_ptr<SceneObject>& o : scene.objects_) {
            if (!done.contains(o.get())) batch.push_back(o);
        }
    }
}

}  // namespace eng
