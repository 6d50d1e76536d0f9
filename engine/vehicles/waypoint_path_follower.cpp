/*
 * Each fixed step turns speed into a distance budget and spends it point by point, so one step may
 * pass several points. The path is read anew every step, while next_ and finished_ carry the
 * progress between steps until Restart() clears them.
 */
#include "engine/vehicles/waypoint_path_follower.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace eng {

void WaypointPathFollower::Restart() {
    lastPath_ = path.get();
    next_ = 0;
    finished_ = false;
}

void WaypointPathFollower::onEnable() {
    Restart();
}

void WaypointPathFollower::fixedUpdate() {
    const WaypointPath* p = path.get();
    if (p != lastPath_) Restart();
    if (!p || finished_) return;
    const std::vector<Vec3> pts = p->worldPoints();
    if (pts.empty()) return;
    const bool wraps = loop || p->closed;
    SceneObject& o = object();
    Vec3 pos = o.position();
    float budget = std::max(0.0f, speed) * engine().clock().deltaTime();
    // Stays zero when nothing moves the object, which skips the turn below.
    Vec3 heading(0.0f);
    // Walk as far along the path as this step's distance reaches.
    for (int guard = 0; guard < int(pts.size()) * 2 + 2 && budget > 0.0f; ++guard) {
        if (next_ >= int(pts.size())) {
            if (!wraps) {
                finished_ = true;
                break;
            }
            next_ = 0;
        }
        const Vec3 to = pts[size_t(next_)] - pos;
        const float d = glm::length(to);
        if (d > 1e-6f) heading = to / d;
        if (d > budget) {
            pos += heading * budget;
            budget = 0.0f;
        } else {
            pos = pts[size_t(next_)];
            budget -= d;
            ++next_;
        }
    }
    // Catches a step whose budget ran out exactly on the last point, so the ride ends now and not
    // one step later.
    if (next_ >= int(pts.size()) && !wraps) finished_ = true;
    o.setPosition(pos);
    if (faceDirection && glm::dot(heading, heading) > 0.5f) {
        const Quat want = glm::quatLookAtLH(heading, axis::up);
        const float dt = engine().clock().deltaTime();
        const Quat now = o.rotation();
        const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(now) * want)));
        const float step = turnSpeed * dt;
        // At 360 degrees per second and a 0.02 s step, a 90 degree error is turned by 7.2, a slerp
        // fraction of 0.08. The angle test also keeps a zero angle out of the division.
        o.setRotation(turnSpeed <= 0.0f || angle <= step ? want : glm::slerp(now, want, step / angle));
    }
}

}  // namespace eng
