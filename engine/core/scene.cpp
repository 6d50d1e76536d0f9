/*
 * Creates a scene's objects and looks them up by name. The scene's vector owns each object, while
 * parent and child links are raw pointers between them.
 */
#include "engine/core/scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() = default;

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    auto obj = std::make_shared<SceneObject>(*engine_, this, std::move(name));
    SceneObject& ref = *obj;
    objects_.push_back(std::move(obj));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    // Needs the parent link settled first: an object under an inactive parent starts inactive in
    // the hierarchy even if it is active itself.
    ref.activeInHierarchy_ = ref.activeSelf_ && (!parent || parent->activeInHierarchy_);
    return ref;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_) {
        if (!o->parent()) out.push_back(o.get());
    }
    return out;
}

SceneObject* Scene::findPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->parent() || o->isDestroyed() || o->name() != first) continue;
        if (slash == std::string_view::npos) return o.get();
        // For "A/B/C" the root "A" is asked for "B/C". If it has no such child, the loop goes on,
        // so a later root also named "A" can still match.
        if (SceneObject* found = o->findPath(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace eng
