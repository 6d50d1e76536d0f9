// The engine's scene objects (creating, copying, finding, keeping across
// scenes, destroying) and the routines components run on it; the frame and
// the component lifecycle are in engine.cpp.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/internal/guarded_hook.hpp"

namespace eng {

using detail::guarded;

// ---------------------------------------------------------------- objects

Scene& Engine::currentBuildScene() {
    // The scene under construction takes precedence; without one there must be an active scene.
    return building_ ? *building_ : *active_;
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    // A child goes into its parent's scene even while another scene is being built, so a tree
    // never spans two scenes.
    if (parent) return parent->scene_->create(std::move(name), parent);
    return currentBuildScene().create(std::move(name), nullptr);
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    // The copy is made in stages: objects, components, references, pose, activity. Wake-ups are
    // held back until all are done, so no callback sees a half-built tree.
    Scene& target = parent ? *parent->scene_ : currentBuildScene();
    detail::CloneContext ctx;
    // Saved and put back after the references are fixed, so an instantiate() running inside
    // another leaves the outer one's context intact.
    detail::CloneContext* outerCtx = detail::CloneContext::current();
    detail::CloneContext::current() = &ctx;
    // A counter and not a flag, so the end of a nested call does not release the wake-ups of the
    // outer one.
    ++suspendWake_;

    std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
    std::function<SceneObject*(const SceneObject&, SceneObject*)> copyTree = [&](const SceneObject& src,
                                                                                 SceneObject* dstParent) {
        SceneObject& dst = target.create(src.name_, dstParent);
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.localPosition_ = src.localPosition_;
        dst.localRotation_ = src.localRotation_;
        dst.localScale_ = src.localScale_;
        ctx.objects[&src] = dst.shared_from_this();
        pairs.emplace_back(&src, &dst);
        for (const SceneObject* ch : src.children_) {
            // A child awaiting destruction is left out with everything below it; the same goes for
            // components further down.
            if (!ch->destroyRequested_) copyTree(*ch, &dst);
        }
        return &dst;
    };
    // Built as a root and attached later, so the copy stays out of the tree being walked even when
    // `parent` is the original or lies inside it.
    SceneObject* root = copyTree(original, nullptr);
    // Only the top object is renamed: "Coin" gives "Coin(Clone)", while its children keep their
    // names.
    root->name_ = original.name_ + "(Clone)";

    // Copy components after every object exists, so references to copied
    // objects resolve; references to components are fixed afterwards.
    std::vector<std::pair<SceneObject*, std::shared_ptr<Component>>> copies;
    for (auto& [src, dst] : pairs) {
        for (const auto& comp : src->components_) {
            if (comp->destroyRequested_) continue;
            std::shared_ptr<Component> c = comp->clone();
            ctx.components[comp.get()] = c;
            copies.emplace_back(dst, std::move(c));
        }
    }
    // Runs once ctx.components holds every copy, so a reference to a component cloned later than
    // its user can be resolved too.
    for (auto& [self, fix] : ctx.fixups) fix(self, ctx);
    detail::CloneContext::current() = outerCtx;

    // componentAdded() returns at once while suspendWake_ is above zero, so attaching wakes
    // nothing yet.
    for (auto& [dst, c] : copies) dst->addComponent(std::move(c));

    // Place the copy: under a parent it keeps the original's local pose,
    // as a root it takes the original's world pose.
    if (parent) {
        root->setParent(parent, false);
    } else {
        // Without a parent, local and world pose are the same, so world values can be stored as
        // local ones.
        root->localPosition_ = original.position();
        root->localRotation_ = original.rotation();
        root->localScale_ = original.lossyScale();
    }
    // Activity: each copy keeps the original's own flag.
    for (auto& [src, dst] : pairs) dst->activeSelf_ = src->activeSelf_;
    root->refreshActiveInHierarchy(root->parent_ ? root->parent_->activeInHierarchy_ : true);

    --suspendWake_;
    // Parents come before their children in `pairs`, so they wake first. In a scene that is not
    // live yet, the copies wait for wakeScene().
    if (target.live_) {
        for (auto& [src, dst] : pairs) {
            if (dst->activeInHierarchy_) objectActivityChanged(*dst);
        }
    }
    return *root;
}

void Engine::dontDestroyOnLoad(SceneObject& object) {
    // The whole tree moves, not just the object passed in: called on a child, it takes the child's
    // root and siblings along.
    SceneObject& r = object.root();
    if (r.scene_ == persistent_.get()) return;
    Scene* from = r.scene_;
    std::vector<SceneObject*> subtree;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        subtree.push_back(&o);
        for (SceneObject* ch : o.children_) collect(*ch);
    };
    collect(r);
    for (SceneObject* o : subtree) {
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                               [&](const std::shared_ptr<SceneObject>& p) { return p.get() == o; });
        if (it != from->objects_.end()) {
            // Added to the new list before leaving the old one, so a shared pointer owns the
            // object throughout.
            persistent_->objects_.push_back(*it);
            from->objects_.erase(it);
        }
        o->scene_ = persistent_.get();
    }
    // An object moved out of a scene that is still being built wakes now.
    if (!from->live_) wakeScene(*persistent_);
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn, bool includeInactive) const {
    // The active scene comes first, so lookups that keep the first match prefer it to the
    // persistent scene.
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        // By index, because `fn` may create objects and grow the list; those appended are visited
        // as well.
        for (size_t i = 0; i < s->objects_.size(); ++i) {
            SceneObject& o = *s->objects_[i];
            // Hidden from the moment destruction is requested, even with includeInactive, although
            // the object lives until processDestroys().
            if (o.destroyRequested_) continue;
            if (!includeInactive && !o.activeInHierarchy_) continue;
            fn(o);
        }
    }
}

SceneObject* Engine::find(std::string_view nameOrPath) const {
    // A name containing a slash is taken as a path. Only the first match is tested, so an inactive
    // one gives nullptr.
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = findPathAnyState(nameOrPath);
        return o && o->activeInHierarchy_ && !o->destroyRequested_ ? o : nullptr;
    }
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        // The walk cannot be cut short, so later matches are ignored instead.
        if (!found && o.name_ == nameOrPath) found = &o;
    });
    return found;
}

SceneObject* Engine::findPathAnyState(std::string_view path) const {
    // A leading slash is optional: "/Root/Child" and "Root/Child" find the same object.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        if (SceneObject* o = s->findPath(path)) return o;
    }
    return nullptr;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.tag_ == tag) found = &o;
    });
    return found;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
    });
    return out;
}

// ---------------------------------------------------------------- destruction

void Engine::requestDestroy(SceneObject& o) {
    if (o.destroyRequested_) return;
    std::function<void(SceneObject&)> mark = [&](SceneObject& x) {
        // The whole subtree is marked now but only its top is queued, since destroyNow() collects
        // the rest. If a child was requested before its parent, both are queued and the child goes
        // first.
        x.destroyRequested_ = true;
        for (SceneObject* ch : x.children_) mark(*ch);
    };
    mark(o);
    destroyObjects_.push_back(o.shared_from_this());
}

void Engine::requestDestroy(Component& c) {
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    destroyComponents_.push_back(c.shared_from_this());
}

void Engine::processDestroys() {
    // Destroy callbacks may destroy more; loop until nothing is left.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // Taken out of the member so that requests made by callbacks collect in an empty list,
        // handled in the next round.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : comps) {
            SceneObject* o = c->object_;
            if (!o) continue;
            // Switched off first, so a live component gets onDisable() before onDestroy(). One
            // that never woke gets no onDestroy().
            setLive(*c, false);
            if (c->awake_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            timers_.cancelAll(*c);
            stopAllRoutines(*c);
            // Blanked because the queue holds plain pointers; runStarts() skips nulls.
            std::replace(startQueue_.begin(), startQueue_.end(), c.get(), static_cast<Component*>(nullptr));
            auto& v = o->components_;
            // Removed before the objects are handled, so destroying the owner in the same round
            // does not call onDestroy() again.
            v.erase(std::remove(v.begin(), v.end(), c), v.end());
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& o : objs) destroyNow(*o);
    }
}

void Engine::destroyNow(SceneObject& root) {
    // These shared pointers keep every object alive until the function ends, whatever lists it
    // leaves on the way.
    std::vector<std::shared_ptr<SceneObject>> subtree;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        subtree.push_back(o.shared_from_this());
        for (SceneObject* ch : o.children_) collect(*ch);
    };
    collect(root);
    for (auto& o : subtree) {
        for (auto& c : o->components_) {
            // The mark stops refreshLive() from switching the component back on and
            // requestDestroy() from queueing it during the callbacks. The whole subtree goes off
            // before the first onDestroy(), so none of those callbacks meets a sibling or child
            // that is still live.
            c->destroyRequested_ = true;
            setLive(*c, false);
        }
    }
    for (auto& o : subtree) {
        for (auto& c : o->components_) {
            if (c->awake_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            timers_.cancelAll(*c);
            stopAllRoutines(*c);
            std::replace(startQueue_.begin(), startQueue_.end(), c.get(), static_cast<Component*>(nullptr));
        }
    }
    // Must precede the loop below, which clears the parent link.
    root.detachFromParent();
    // One pass over each scene's object list for the whole subtree: removing
    // the objects one by one made tearing down a large scene quadratic.
    std::unordered_set<const SceneObject*> gone;
    std::vector<Scene*> scenes;
    for (auto& o : subtree) {
        Scene* s = o->scene_;
        if (!s) continue;
        gone.insert(o.get());
        if (std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
        o->scene_ = nullptr;
        o->children_.clear();
        o->parent_ = nullptr;
    }
    for (Scene* s : scenes) {
        auto& v = s->objects_;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& o) { return gone.count(o.get()) != 0; }),
                v.end());
    }
    // Last, because dropping these pointers may free the components; the update lists, timers,
    // routines and start queue have let go of them by now.
    for (auto& o : subtree) o->components_.clear();
}

void Engine::teardownScene(Scene& scene) {
    for (auto& o : scene.roots()) requestDestroy(*o);
    // Runs at once instead of at the end of the frame, and carries out any other destroy pending
    // on the engine too.
    processDestroys();
    scene.objects_.clear();
}

void Engine::beginSceneReplacement(std::unique_ptr<Scene> scene) {
    if (active_) teardownScene(*active_);
    active_ = std::move(scene);
    // Until activateBuiltScene() wakes the scene, objects and components can be added without any
    // callback. `scene` must not be null.
    active_->live_ = false;
}

void Engine::activateBuiltScene() {
    // Tearing down the old scene left empty slots; they go before the new components are appended.
    if (listsDirty_) compactLists();
    // Routines of destroyed components are already stopped; drop their slots.
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(),
                       [](const std::unique_ptr<RoutineSlot>& s) { return s->stopped && !s->running; }),
        routines_.end());
    wakeScene(*active_);
    // After waking, so that what awake() and onEnable() wrote is saved before the services hear of
    // the change.
    store_->commit();
    forEachService(&EngineService::onSceneChanged);
}

// ---------------------------------------------------------------- routines

void Engine::startRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.valid()) return;
    // The object must be active, but the component need not be enabled.
    if (!owner.object_ || !owner.object_->activeInHierarchy_ || owner.destroyRequested_) {
        log::warningf("Routine \"{}\" of {} not started: its object \"{}\" is inactive", name,
                      owner.typeName(), owner.object_ ? owner.object_->name() : std::string("?"));
        return;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->owner = &owner;
    slot->name = std::move(name);
    slot->routine = std::move(routine);
    // The slot is allocated on its own, so this reference holds even if the routine's first
    // stretch starts others and routines_ grows.
    RoutineSlot& ref = *slot;
    routines_.push_back(std::move(slot));
    // The first stretch runs right here, before the caller gets control back.
    advanceRoutine(ref);
}

void Engine::advanceRoutine(RoutineSlot& slot) {
    // While this is set, a routine that stops itself is only marked; releasing it then would
    // destroy the code being executed. It is released below, after resume() returns.
    slot.running = true;
    slot.routine.resume();
    slot.running = false;
    if (auto err = slot.routine.error()) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            log::errorf("Exception in routine \"{}\" of {}: {}", slot.name, slot.owner->typeName(),
                        log::outside(e.what(), 1000));
        } catch (...) {
            log::errorf("Unknown exception in routine \"{}\" of {}", slot.name, slot.owner->typeName());
        }
        // An exception ends this routine only; the others carry on.
        slot.stopped = true;
    }
    if (slot.routine.done() || slot.stopped) {
        slot.stopped = true;
        slot.routine = Routine();
        routinesDirty_ = true;
        return;
    }
    const RoutineWait& w = slot.routine.wait();
    // resumeRoutines() wants a later frame than this one, so even a wait of zero seconds lasts
    // until the next frame.
    slot.waitFrame = clock_.frameCount();
    // Seconds count in game time and RealSeconds in real time: a 2 s real wait begun at 10.0 is
    // due at 12.0.
    if (w.kind == RoutineWait::Kind::Seconds) slot.untilTicks = clock_.nowTicks() + secondsToTicks(w.seconds);
    if (w.kind == RoutineWait::Kind::RealSeconds) slot.untilReal = clock_.realTime() + w.seconds;
}

void Engine::resumeRoutines() {
    // The count is fixed up front, as routines started during the walk have already run their
    // first stretch.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineSlot& slot = *routines_[i];
        if (slot.stopped || slot.waitFrame >= clock_.frameCount()) continue;
        const RoutineWait& w = slot.routine.wait();
        bool ready = true;
        switch (w.kind) {
            case RoutineWait::Kind::Seconds:
                // The small allowance here and in the real-time case keeps rounding from delaying
                // a due routine by a whole frame.
                ready = clock_.nowTicks() + kDueSlackTicks >= slot.untilTicks;
                break;
            case RoutineWait::Kind::RealSeconds:
                ready = clock_.realTime() + 1e-9 >= slot.untilReal;
                break;
            case RoutineWait::Kind::Operation:
                // A wait without an operation is over at the next frame.
                ready = !w.operation || w.operation->isDone();
                break;
            case RoutineWait::Kind::Frame:
            case RoutineWait::Kind::None:
                ready = true;
                break;
        }
        if (ready) advanceRoutine(slot);
    }
    // Only after the walk, since erasing earlier would shift the entries still to be visited.
    if (routinesDirty_) {
        routines_.erase(
            std::remove_if(routines_.begin(), routines_.end(),
                           [](const std::unique_ptr<RoutineSlot>& s) { return s->stopped && !s->running; }),
            routines_.end());
        routinesDirty_ = false;
    }
}

void Engine::stopRoutine(Component& owner, std::string_view name) {
    for (auto& s : routines_) {
        // Names need not be unique, so this stops every routine of the owner that bears the name.
        if (s->owner != &owner || s->name != name || s->stopped) continue;
        s->stopped = true;
        routinesDirty_ = true;
        // The routine is released now, but its slot stays until the next sweep, because this may
        // be called from inside resumeRoutines().
        if (!s->running) s->routine = Routine();
    }
}

void Engine::stopAllRoutines(Component& owner) {
    for (auto& s : routines_) {
        if (s->owner != &owner || s->stopped) continue;
        s->stopped = true;
        routinesDirty_ = true;
        if (!s->running) s->routine = Routine();
    }
}

bool Engine::routineRunning(const Component& owner, std::string_view name) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const std::unique_ptr<RoutineSlot>& s) {
        // A routine counts as running while it waits, too; stopping it ends that at once, before
        // its slot is removed.
        return s->owner == &owner && s->name == name && !s->stopped;
    });
}

}  // namespace eng
