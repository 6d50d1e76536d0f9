#pragma once
// Several rays within the bounds of one segment (the follow camera's pull-in,
// which casts again past the target's own colliders): one broadphase bounds
// query gathers what lies round the segment, and each ray then tests that
// short list instead of walking the whole broadphase tree. A ray within the
// gathered bounds gets exactly PhysicsWorld::raycast()'s answer; one that
// leaves them is cast over the whole world, as raycast() does.
//
// The list holds the world's own objects as they were at gather(): gather,
// cast and clear() within one call, with nothing added to or removed from
// the world in between. The list's storage is kept from one gather to the
// next.
#include <cstddef>
#include <memory>

#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

namespace eng {

class SegmentRays {
public:
    SegmentRays();
    ~SegmentRays();
    // A copy (of a component holding one) starts with nothing gathered.
    SegmentRays(const SegmentRays&);
    SegmentRays& operator=(const SegmentRays&);

    // Gathers what lies round the segment from `a` to `b` in `world`.
    void gather(const PhysicsWorld& world, const Vec3& a, const Vec3& b);
    // As PhysicsWorld::raycast() on the gathered world; false when nothing
    // was gathered.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit = nullptr,
                 bool hitTriggers = false) const;
    void clear();
    // The objects gathered (for tests and benchmarks).
    size_t size() const;

private:
    const PhysicsWorld* world_ = nullptr;
    std::unique_ptr<detail::RayShortList> list_;
};

}  // namespace eng
