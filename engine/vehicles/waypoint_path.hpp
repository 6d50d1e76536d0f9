#pragma once
// A path for the waypoint mover: a list of world positions, or, when
// `points` is empty, the positions of this object's children in order
// (so a designer lays a path out with marker objects). `closed` joins the
// last point back to the first.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class WaypointPath : public Behaviour<WaypointPath> {
public:
    static constexpr std::string_view kTypeName = "WaypointPath";

    std::vector<Vec3> points;
    bool closed = false;

    // The path's points in world space, now.
    std::vector<Vec3> worldPoints() const;
    float length() const;
};

}  // namespace eng
