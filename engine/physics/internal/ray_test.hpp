#pragma once
// A closest-hit ray query over a Bullet world that answers rays against
// static boxes (the road, ledges, walls) with an exact slab test instead of
// Bullet's general convex cast, which costs many support-point iterations per
// box. Every other object (bodies, compounds, meshes, height fields, and any
// box the ray starts inside) goes through Bullet's own single-object test, so
// the results are Bullet's wherever the shortcut does not apply.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace eng::detail {

// Like btCollisionWorld::rayTest: reports hits to `result`, which filters
// objects with its needsCollision as usual.
void rayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

// The objects whose broadphase bounds overlap one box, gathered with a single
// query, for many short rays inside that box (a vehicle's wheel rays in one
// physics step): each ray then looks at this short list instead of walking
// the broadphase's tree again. A ray inside the box gets what rayTest()
// gives it: the same objects are tested in the same way.
class RayShortList {
public:
    // Gathers the objects overlapping [lo, hi]; the storage is kept.
    void gather(const btCollisionWorld& world, const btVector3& lo, const btVector3& hi);
    void clear();
    bool active() const { return active_; }
    // True when the segment lies wholly within the gathered box.
    bool covers(const btVector3& from, const btVector3& to) const;
    // Like rayTest() above, over the list.
    void rayTest(const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& result) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<btCollisionObject*> objects_;
    btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
    bool active_ = false;
};

// The slab test alone: the entry fraction (0..1) of the ray from `from` to
// `to` into the box of half extents `half` placed at `box`, and the box face
// normal there in world space; they are set on a Hit only.
enum class RayBox { Miss, Hit, StartsInside };
RayBox rayBoxEntry(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& half,
                   btScalar& fraction, btVector3& normal);

}  // namespace eng::detail
