/*
 * Gathers the path's points afresh on each call and sums the straight distances between neighbours
 * for the length.
 */
#include "engine/vehicles/waypoint_path.hpp"

#include "engine/core/scene_object.hpp"

namespace eng {

std::vector<Vec3> WaypointPath::worldPoints() const {
    if (!points.empty()) return points;
    std::vector<Vec3> out;
    for (SceneObject* ch : object().children()) {
        if (!ch->isDestroyed()) out.push_back(ch->position());
    }
    return out;
}

float WaypointPath::length() const {
    const auto p = worldPoints();
    float total = 0.0f;
    for (size_t i = 1; i < p.size(); ++i) total += glm::distance(p[i - 1], p[i]);
    // Two points have no separate closing leg; a 3-4-5 triangle measures 7 open and 12 closed.
    if (closed && p.size() > 2) total += glm::distance(p.back(), p.front());
    return total;
}

}  // namespace eng
