/*
 * Casts rays against a Bullet world, answering static boxes with its own exact face test and
 * leaving other shapes to Bullet. Candidates come either from a walk of the broadphase or from a
 * RayShortList, gathered once for a region and then reused by many rays. Both routes end in
 * BoxAwareRay::test(), which reports to the caller's result callback, whose closest fraction then
 * rules out farther box hits. A short list holds plain object pointers, so it must be cleared or
 * gathered again before any of those objects is destroyed.
 */
#include "engine/physics/internal/ray_test.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::detail {

// Clips the segment against the three pairs of faces: `enter` is the latest entry and `leave` the
// earliest exit, and the ray hits if entry comes no later than exit. With half extents of 1, a ray
// along x from -3 to 1 enters at 0.5 with normal -x. `fraction` and `normal` are written only on a
// Hit.
RayBox rayBoxEntry(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& half,
                   btScalar& fraction, btVector3& normal) {
    // In the box's own frame the box is the axis-aligned [-half, half].
    const btTransform inv = box.inverse();
    const btVector3 a = inv(from);
    // The direction is rotated but not moved, and keeps its length, so each t below is a fraction
    // of the segment from 0 to 1.
    const btVector3 d = inv.getBasis() * (to - from);
    // Both starting values lie outside 0 to 1, so they cannot pass for a real crossing.
    btScalar enter = btScalar(-1), leave = btScalar(2);
    int axis = -1;
    btScalar sign = 0;
    if (std::fabs(a.x()) <= half.x() && std::fabs(a.y()) <= half.y() && std::fabs(a.z()) <= half.z())
        return RayBox::StartsInside;
    for (int i = 0; i < 3; ++i) {
        // Also keeps the divisions below away from a zero component.
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            // Parallel to this pair of faces: in the slab or never.
            if (std::fabs(a[i]) > half[i]) return RayBox::Miss;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i];
        btScalar t1 = (half[i] - a[i]) / d[i];
        // The face the ray enters through faces against the ray.
        btScalar s = btScalar(-1);
        // A ray going towards negative coordinates meets the positive face first, so the crossings
        // swap and the normal's sign turns positive.
        if (t0 > t1) {
            std::swap(t0, t1);
            s = btScalar(1);
        }
        // On a tie, as at an exact edge, the earlier axis keeps the normal.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        if (t1 < leave) leave = t1;
        if (enter > leave) return RayBox::Miss;
    }
    // No axis is set for a zero-length ray; a negative entry means the box is behind the start,
    // and one above 1 that it lies past the end.
    if (axis < 0 || enter < 0 || enter > 1) return RayBox::Miss;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = enter;
    normal = box.getBasis() * n;
    return RayBox::Hit;
}

namespace {

// Walks the broadphase's tree along the ray, as Bullet's own rayTest does.
struct BoxAwareRay : btBroadphaseRayCallback {
    // Fills the base class fields that the broadphase reads while culling its tree. A zero
    // direction component gets a huge inverse instead of a division by zero. As dir has unit
    // length, m_lambda_max is the ray's length: 5 for a ray from the origin to (3, 0, 4).
    BoxAwareRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        fromT_.setIdentity();
        fromT_.setOrigin(from);
        toT_.setIdentity();
        toT_.setOrigin(to);
        btVector3 dir = to - from;
        dir.normalize();
        m_rayDirectionInverse[0] = dir[0] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[0];
        m_rayDirectionInverse[1] = dir[1] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[1];
        m_rayDirectionInverse[2] = dir[2] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[2];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0;
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A hit at the very start cannot be bettered.
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        test(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

    void test(btCollisionObject* object) {
        // Applies the caller's collision filter before any shape work; the short list relies on
        // this too, since gathering does not filter.
        if (!result_.needsCollision(object->getBroadphaseHandle())) return;
        const btCollisionShape* shape = object->getCollisionShape();
        // Moving and kinematic boxes are left to Bullet, like every other shape.
        if (object->isStaticObject() && !object->isKinematicObject() &&
            shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            btScalar fraction = 0;
            btVector3 normal;
            const RayBox r = rayBoxEntry(from_, to_, object->getWorldTransform(),
                                         box->getHalfExtentsWithMargin(), fraction, normal);
            // A hit no nearer than the best so far is dropped. The true passed below says that the
            // normal is already in world space.
            if (r == RayBox::Hit && fraction < result_.m_closestHitFraction) {
                btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
                result_.addSingleResult(hit, true);
            }
            // A ray that starts inside the box is Bullet's to answer.
            if (r != RayBox::StartsInside) return;
        }
        btCollisionWorld::rayTestSingle(fromT_, toT_, object, shape, object->getWorldTransform(), result_);
    }

    btVector3 from_, to_;
    btTransform fromT_, toT_;
    btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

void rayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    BoxAwareRay walk(from, to, result);
    // The cast is needed because the broadphase's rayTest is not a const method.
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, walk);
}

namespace {
struct Gather : btBroadphaseAabbCallback {
    explicit Gather(std::vector<btCollisionObject*>& out) : out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<btCollisionObject*>& out_;
};
}  // namespace

// Lists the objects whose broadphase bounds overlap the region at this moment; one that moves in
// later is absent until the next gather. An empty result still counts as active, since it
// truthfully says there is nothing to hit.
void RayShortList::gather(const btCollisionWorld& world, const btVector3& lo, const btVector3& hi) {
    objects_.clear();
    lo_ = lo;
    hi_ = hi;
    Gather g(objects_);
    const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(lo, hi, g);
    active_ = true;
}

void RayShortList::clear() {
    objects_.clear();
    active_ = false;
}

// Checking the two ends is enough, since a segment between two points of a box stays inside it.
// With x bounds of 0 to 10, a ray from 2 to 12 is not covered.
bool RayShortList::covers(const btVector3& from, const btVector3& to) const {
    for (int i = 0; i < 3; ++i) {
        if (std::min(from[i], to[i]) < lo_[i] || std::max(from[i], to[i]) > hi_[i]) return false;
    }
    return active_;
}

// Does not check covers() itself, so callers must: a ray that leaves the region can miss objects,
// and a cleared list hits nothing.
void RayShortList::rayTest(const btVector3& from, const btVector3& to,
                           btCollisionWorld::RayResultCallback& result) const {
    BoxAwareRay ray(from, to, result);
    // The tree walk's own cull: only objects whose bounds the ray crosses.
    for (btCollisionObject* object : objects_) {
        if (result.m_closestHitFraction == btScalar(0)) return;
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        // Bullet clears the handle of an object removed from the world, so such an object is
        // skipped as long as it still exists.
        if (!proxy) continue;
        // The limit of 1 restricts the bounds check to the segment itself; the values it writes
        // back are not used.
        btScalar param = btScalar(1);
        btVector3 normal;
        if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, param, normal)) {
            // btRayAabb misses a ray that starts inside the bounds.
            const btVector3& a = proxy->m_aabbMin;
            const btVector3& b = proxy->m_aabbMax;
            const bool inside = from.x() >= a.x() && from.x() <= b.x() && from.y() >= a.y() &&
                                from.y() <= b.y() && from.z() >= a.z() && from.z() <= b.z();
            if (!inside) continue;
        }
        ray.test(object);
    }
}

}  // namespace eng::detail
