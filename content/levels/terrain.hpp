#pragma once
// The ground a level stands on, as a height field around its route. The
// gameplay scene draws it and collides with it, and everything placed
// beside the road (props, scenery) stands on it.
#include "content/levels/level_data.hpp"

namespace content {

class Terrain {
public:
    explicit Terrain(const LevelData& level);
    // Height of the ground at (x, z), in level-local metres (y relative to
    // the level's origin, like the route's points).
    float heightAt(float x, float z) const;

private:
    float flatHeight_ = -12.0f;
};

}  // namespace content
