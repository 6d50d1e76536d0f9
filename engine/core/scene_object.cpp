/*
 * Keeps a tree of objects linked by plain pointers in step with their activity, poses and
 * components. Ownership lies in the scene's list of shared pointers, so setParent may have to move
 * entries between lists as well as relink the tree. World poses are not cached: each query climbs
 * the parent chain, while writes go through the local setters, which raise a version and tell
 * listeners. Activity flows the other way, pushed from parent to children and reported to the
 * engine on each change. Components are called by operation name.
 */
#include "engine/core/scene_object.hpp"

#include <algorithm>
#include <atomic>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/internal/engine_access.hpp"
#include "engine/core/scene.hpp"

namespace eng {

namespace {
// One thread makes the objects of an engine; engines on other threads only
// need their own objects' order, which a shared counter keeps too.
std::atomic<uint64_t> nextSerial{1};
}  // namespace

// activeInHierarchy_ starts false although activeSelf_ starts true, so the first refresh under an
// active parent counts as a change and is reported to the engine.
SceneObject::SceneObject(Engine& engine, Scene* scene, std::string name)
    : engine_(&engine), scene_(scene), name_(std::move(name)), serial_(nextSerial.fetch_add(1)) {}

SceneObject::~SceneObject() = default;

// The flag is stored even under an inactive parent, where nothing becomes active yet; the parent's
// own refresh picks it up later.
void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy(!parent_ || parent_->activeInHierarchy_);
}

void SceneObject::refreshActiveInHierarchy(bool parentActive) {
    const bool now = activeSelf_ && parentActive && !destroyRequested_;
    const bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    // The new state is stored before this call, so code it runs already sees it.
    if (changed) detail::EngineAccess::objectActivityChanged(*engine_, *this);
    // Iterates a copy, since a notification that adds or removes children would invalidate a loop
    // over children_. The loop reads activeInHierarchy_ again instead of now, because a nested
    // setActive may have changed it.
    auto kids = children_;
    for (SceneObject* ch : kids) ch->refreshActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::destroy() {
    detail::EngineAccess::requestDestroy(*engine_, *this);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* ch : children_) {
        if (!ch->destroyRequested_ && ch->name_ == name) return ch;
    }
    return nullptr;
}

// Siblings may share a name, so a failed match backtracks: with two children "A" of which only the
// second has "B", "A/B" still finds it. An empty path yields the object itself, so "A/" finds A.
SceneObject* SceneObject::findPath(std::string_view path) const {
    if (path.empty()) return const_cast<SceneObject*>(this);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* ch : children_) {
        if (ch->destroyRequested_ || ch->name_ != first) continue;
        if (slash == std::string_view::npos) return ch;
        if (SceneObject* found = ch->findPath(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

int SceneObject::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void SceneObject::detachFromParent() {
    if (!parent_) return;
    // Must run while parent_ is still set: the old ancestors have to lose this subtree's listener
    // count.
    if (watchedInSubtree_ > 0) parent_->addWatched(-watchedInSubtree_);
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_ = nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Reaching this object while climbing from the new parent means the link would close a cycle,
    // and every walk up the chain would then never end.
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            log::errorf("Cannot make \"{}\" a child of its own descendant \"{}\"", name_, parent->name_);
            return;
        }
    }
    // World values are read before detaching, while they still come from the old parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    detachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        if (watchedInSubtree_ > 0) parent->addWatched(watchedInSubtree_);
        if (parent->scene_ != scene_ && parent->scene_ && scene_) {
            // Follow the parent into its scene.
            std::vector<SceneObject*> subtree;
            std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
                subtree.push_back(&o);
                for (SceneObject* ch : o.children_) collect(*ch);
            };
            collect(*this);
            Scene* from = scene_;
            for (SceneObject* o : subtree) {
                auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                                       [&](const std::shared_ptr<SceneObject>& p) { return p.get() == o; });
                if (it != from->objects_.end()) {
                    // The shared pointer is copied into the new list before the old entry is
                    // erased, so the object always has an owner. Parents are collected before
                    // their children, and are appended in that order.
                    parent->scene_->objects_.push_back(*it);
                    from->objects_.erase(it);
                }
                o->scene_ = parent->scene_;
            }
        }
    }
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
        // Divides out the new parent's scale: world scale 6 under a parent of scale 2 gives local
        // 3. An axis where the parent's scale is zero keeps the world value.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even when the local values stay, since a new parent changes the world pose; it also
    // covers localScale_, written directly above.
    markPoseDirty();
    refreshActiveInHierarchy(!parent_ || parent_->activeInHierarchy_);
}

void SceneObject::markPoseDirty() {
    ++poseVersion_;
    if (watchedInSubtree_ > 0) notifyMoved();
}

// Descends only into branches that hold a listener. It loops over children_ itself, so a listener
// must not add, remove or re-parent children here.
void SceneObject::notifyMoved() {
    if (moveListener_) moveListener_->objectMoved(*this);
    if (viewMoveListener_) viewMoveListener_->objectMoved(*this);
    for (SceneObject* ch : children_) {
        if (ch->watchedInSubtree_ > 0) ch->notifyMoved();
    }
}

// Keeps watchedInSubtree_ equal to the listeners set here and below, for this object and all its
// ancestors. An object with both kinds counts twice.
void SceneObject::addWatched(int delta) {
    for (SceneObject* o = this; o; o = o->parent_) o->watchedInSubtree_ += delta;
}

void SceneObject::setMoveListener(MoveListener* listener) {
    // The count changes only between null and non-null; swapping one listener for another leaves
    // it alone.
    if (!moveListener_ != !listener) addWatched(listener ? 1 : -1);
    moveListener_ = listener;
}

void SceneObject::setViewMoveListener(MoveListener* listener) {
    if (!viewMoveListener_ != !listener) addWatched(listener ? 1 : -1);
    viewMoveListener_ = listener;
}

// Summing the chain lets a parent's move show in its descendants without touching them: own 3 plus
// parent 2 is 5, and 6 once the parent moves.
uint64_t SceneObject::poseVersion() const {
    uint64_t v = 0;
    for (const SceneObject* o = this; o; o = o->parent_) v += o->poseVersion_;
    return v;
}

void SceneObject::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markPoseDirty();
}

void SceneObject::setLocalRotation(const Quat& q) {
    // Keeps the rotation at unit length, which repeated products in rotate() would otherwise drift
    // away from.
    localRotation_ = glm::normalize(q);
    markPoseDirty();
}

void SceneObject::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markPoseDirty();
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

Quat SceneObject::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

Vec3 SceneObject::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

void SceneObject::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void SceneObject::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 SceneObject::transformPoint(const Vec3& local) const {
    return position() + rotation() * (lossyScale() * local);
}

// Undoes transformPoint in reverse order: translation, rotation, scale. With an unrotated parent
// at x 10 and scale 2, world x 14 becomes local 2. A zero scale axis is left undivided.
Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
    const Vec3 s = lossyScale();
    const Vec3 v = glm::inverse(rotation()) * (world - position());
    return Vec3(s.x != 0 ? v.x / s.x : v.x, s.y != 0 ? v.y / s.y : v.y, s.z != 0 ? v.z / s.z : v.z);
}

Mat4 SceneObject::localToWorld() const {
    Mat4 m = glm::mat4_cast(rotation());
    const Vec3 s = lossyScale();
    // Scaling the columns applies scale before rotation, matching transformPoint.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(position(), 1.0f);
    return m;
}

void SceneObject::rotate(const Vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; rotateAround multiplies on the
    // left for world axes.
    setLocalRotation(localRotation_ * fromEuler(eulerDegrees));
}

void SceneObject::rotateAround(const Vec3& worldAxis, float degrees) {
    setRotation(angleAxis(degrees, worldAxis) * rotation());
}

void SceneObject::translate(const Vec3& delta, bool inWorldSpace) {
    // A local delta is rotated but not scaled, so its length is in world units.
    setPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void SceneObject::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    const Vec3 f = glm::normalize(d);
    Vec3 r = glm::cross(worldUp, f);
    // Looking straight along worldUp leaves no sideways direction, so the world forward axis
    // stands in for it.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(axis::forward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    setRotation(glm::quat_cast(m));
}

Component& SceneObject::addComponent(std::shared_ptr<Component> component) {
    Component& ref = *component;
    // The owner is set before the engine hears of the component, so getComponent() already works
    // by then.
    ref.object_ = this;
    components_.push_back(std::move(component));
    detail::EngineAccess::componentAdded(*engine_, ref);
    return ref;
}

int SceneObject::sendMessage(std::string_view operation, const OpArg& arg) {
    int answered = 0;
    // The copied shared pointers keep each component alive while operations change the list;
    // isDestroyed() is checked just before each call, so one destroyed by an earlier answer is
    // skipped.
    auto comps = components_;
    for (auto& c : comps) {
        if (c->isDestroyed() || !c->hasOperation(operation)) continue;
        if (c->call(operation, arg)) ++answered;
    }
    return answered;
}

int SceneObject::broadcastMessage(std::string_view operation, const OpArg& arg) {
    int answered = sendMessage(operation, arg);
    // Copied after this object has answered, so children its own operations added are reached too.
    auto kids = children_;
    for (SceneObject* ch : kids) answered += ch->broadcastMessage(operation, arg);
    return answered;
}

}  // namespace eng
