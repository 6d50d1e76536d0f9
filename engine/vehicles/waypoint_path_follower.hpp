#pragma once
// The waypoint path mover: moves its object along `path` while the
// component is enabled (the enable switch), `speed` metres per second of
// game time, in the fixed step (so a kinematic rigid body on the object
// rides along in the physics step).
//
//  - Enabling the component, or giving it a different path, starts the ride
//    at the path's first point: the object heads there from wherever it is.
//  - faceDirection turns the object to look along its motion (turnSpeed
//    degrees per second; 0 turns at once).
//  - At the last point the ride ends and the object stays there (finished()),
//    unless the path is closed or `loop` is set, in which case it goes round
//    again. Disabled, the object is left where it is.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicles/waypoint_path.hpp"

namespace eng {

class WaypointPathFollower : public Behaviour<WaypointPathFollower> {
public:
    static constexpr std::string_view kTypeName = "WaypointPathFollower";

    Ref<WaypointPath> path;
    float speed = 15.0f;
    bool loop = false;
    bool faceDirection = true;
    float turnSpeed = 360.0f;

    bool finished() const { return finished_; }
    // Index of the point the object is heading for.
    int nextPoint() const { return next_; }
    // Starts the ride again from the path's first point.
    void Restart();

    static void declareOperations(Operations<WaypointPathFollower>& ops) {
        ops.add("Restart", &WaypointPathFollower::Restart);
    }

    void onEnable() override;
    void fixedUpdate() override;

private:
    const WaypointPath* lastPath_ = nullptr;
    int next_ = 0;
    bool finished_ = false;
};

}  // namespace eng
