/*
 * Keeps a short list of the objects around a segment and casts rays against it; gather() sets the
 * world that raycast() needs, and clear() forgets both.
 */
#include "engine/physics/segment_rays.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/internal/bullet_convert.hpp"
#include "engine/physics/internal/physics_access.hpp"
#include "engine/physics/internal/ray_test.hpp"

namespace eng {

SegmentRays::SegmentRays() : list_(std::make_unique<detail::RayShortList>()) {}

SegmentRays::~SegmentRays() = default;

SegmentRays::SegmentRays(const SegmentRays&) : SegmentRays() {}

// The source's list is not taken over: assigning empties this one, while self-assignment leaves it
// as it is.
SegmentRays& SegmentRays::operator=(const SegmentRays& other) {
    if (this != &other) clear();
    return *this;
}

void SegmentRays::gather(const PhysicsWorld& world, const Vec3& a, const Vec3& b) {
    world_ = &world;
    // The box spans both ends whichever way the segment runs: in Bullet's axes, a (0, 0, 0) and b
    // (-2, 1, 0) give lo (-2, 0, 0) and hi (0, 1, 0) before the margin.
    btVector3 lo = bt::toBt(a), hi = lo;
    lo.setMin(bt::toBt(b));
    hi.setMax(bt::toBt(b));
    // A little to spare, so the rounding of a ray's end point computed from
    // its direction and length still lies within the box.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    list_->gather(detail::PhysicsAccess::dynamicsWorld(world), lo - margin, hi + margin);
}

bool SegmentRays::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                          bool hitTriggers) const {
    if (!world_) return false;
    return detail::PhysicsAccess::raycastOver(*world_, list_.get(), origin, direction, maxDistance, hit,
                                              hitTriggers);
}

void SegmentRays::clear() {
    list_->clear();
    world_ = nullptr;
}

size_t SegmentRays::size() const {
    return list_->size();
}

}  // namespace eng
