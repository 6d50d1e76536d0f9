#pragma once
// Scene objects: a name, a tag, an active flag, a transform and components.
//
// Activity: activeSelf() is the object's own flag; activeInHierarchy() is
// true when it and all its parents are active. Only objects active in the
// hierarchy run their components, and only they are found by lookups.
//
// Transform: local position / rotation / scale relative to the parent;
// world values are composed up the parent chain. Axes follow math.hpp
// (x right, y up, z forward, left-handed). Scale is applied per axis and is
// not sheared by rotation (parents with non-uniform scale and rotated
// children compose approximately, as in most engines).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Engine;
class Scene;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Engine& engine, Scene* scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }
    // Rises with each object made: the order objects were created in.
    uint64_t serial() const { return serial_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyRequested_; }
    // Marks the object (and its children) for destruction at the end of the frame.
    void destroy();

    // --- hierarchy
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // The direct child with this name (active or not), or nullptr.
    SceneObject* findChild(std::string_view name) const;
    // A descendant by path "A/B/C" (active or not), or nullptr.
    SceneObject* findPath(std::string_view path) const;
    // The top of this object's parent chain.
    SceneObject& root();
    // Re-parents this object. With keepWorldPose the world position,
    // rotation and scale stay as they are; without it the local values stay.
    // A null parent makes it a root object of its scene.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    int siblingIndex() const;
    // Full path from the root, "Canvas/Pause/Resume".
    std::string path() const;

    // --- transform (local)
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(fromEuler(degrees)); }

    // --- transform (world)
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(fromEuler(degrees)); }

    Vec3 forward() const { return rotation() * axis::forward; }
    Vec3 right() const { return rotation() * axis::right; }
    Vec3 up() const { return rotation() * axis::up; }

    // Rotates about the object's own axes by Euler degrees (z, then x, then y).
    void rotate(const Vec3& eulerDegrees);
    // Rotates about an axis given in world space.
    void rotateAround(const Vec3& worldAxis, float degrees);
    void translate(const Vec3& delta, bool inWorldSpace = false);
    // Points forward at `target` with up as close as possible to `worldUp`.
    void lookAt(const Vec3& target, const Vec3& worldUp = axis::up);

    // Local-to-world matrix, and point / direction conversions.
    Mat4 localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    // Bumped on every change of this object's or a parent's pose; the
    // physics and rendering layers use it to notice teleports.
    uint64_t poseVersion() const;

    // Told of every pose change of a watched object, its own or a parent's
    // (the physics world watches the objects its static colliders follow, so
    // it looks only at what moved). An object has at most one listener, and
    // besides it one view listener (a static renderer, whose batches are
    // rebuilt only when one of them moved).
    class MoveListener {
    public:
        virtual void objectMoved(SceneObject& object) = 0;

    protected:
        ~MoveListener() = default;
    };
    void setMoveListener(MoveListener* listener);
    MoveListener* moveListener() const { return moveListener_; }
    void setViewMoveListener(MoveListener* listener);

    // --- components
    // Adds a component; `configure` (optional) runs before the component
    // wakes, so fields can be set the way a scene file sets them.
    template <class T, class F = std::nullptr_t>
    T& add(F&& configure = nullptr);
    Component& addComponent(std::shared_ptr<Component> component);

    template <class T>
    T* get() const;
    template <class T>
    std::vector<T*> getAll() const;
    // Search this object and its descendants (active or not when includeInactive).
    template <class T>
    T* getInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    template <class T>
    T* getInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Calls `operation` on every component of this object that has it.
    // Nobody answering is not an error. Returns how many answered.
    int sendMessage(std::string_view operation, const OpArg& arg = {});
    // The same on this object and all its descendants.
    int broadcastMessage(std::string_view operation, const OpArg& arg = {});

private:
    friend class Engine;
    friend class Scene;

    void markPoseDirty();
    void notifyMoved();
    void addWatched(int delta);
    void refreshActiveInHierarchy(bool parentActive);
    void detachFromParent();

    Engine* engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    bool everActive_ = false;

    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;

    Vec3 localPosition_{0.0f};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1.0f};
    uint64_t poseVersion_ = 0;
    uint64_t serial_ = 0;
    MoveListener* moveListener_ = nullptr;
    MoveListener* viewMoveListener_ = nullptr;
    int watchedInSubtree_ = 0;  // objects with a listener here and below

    std::vector<std::shared_ptr<Component>> components_;
};

// ---- template implementations

template <class T, class F>
T& SceneObject::add(F&& configure) {
    auto c = std::make_shared<T>();
    T& ref = *c;
    if constexpr (!std::is_same_v<std::decay_t<F>, std::nullptr_t>) configure(ref);
    addComponent(std::move(c));
    return ref;
}

template <class T>
T* SceneObject::get() const {
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->isDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = get<T>()) return t;
    for (SceneObject* ch : children_) {
        if (T* t = ch->getInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (!includeInactive && !o.activeInHierarchy_) return;
        for (T* t : o.getAll<T>()) out.push_back(t);
        for (SceneObject* ch : o.children_) walk(*ch);
    };
    walk(*this);
    return out;
}

template <class T>
T* SceneObject::getInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->get<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_ ? object_->get<T>() : nullptr;
}

// Shows or hides the object a Ref names. A Ref that names nothing (never set
// in the scene, or its object destroyed) is left alone: screens wire their
// parts by Ref and not every layout has every part.
inline void show(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace eng
