#pragma once
// The ground a level stands on, as a height field around its route. The
// gameplay scene draws it and collides with it, and everything placed
// beside the road (props, scenery) stands on it.
//
// The ground is made from the level's "terrain" (level_terrain.hpp) and its
// route: under the road and 1 m beyond its edges it is carved 0.6 m below
// the road's surface (the road pieces are the driven surface), and it never
// rises above that within a grid cell's diagonal of the road (so the ground
// drawn between the grid's points stays under it); beyond, a bank of "bank"
// metres leads to the open ground, which lies "left" / "right" metres above
// or below the road and rolls in hills of "hills" metres. Under each gap a
// river bed crosses the route; beside fail zones the ground drops to the
// pond's bed or to the foot of the cliff.
#include <vector>

#include "content/levels/level_data.hpp"

namespace content {

// Levels lie 300 m apart; a tile keeps 1 m short of the middle between two.
inline constexpr float kTileHalfWidth = 149.0f;
// Around the tiles lies a valley floor this far below the levels' origin.
// Each tile's open ground falls towards it over its outermost kEdgeFall
// metres (never within kEdgeKeep metres of the road), so a neighbouring
// level is seen as hills over a valley, not as a slab hanging in the sky.
inline constexpr float kValleyFloor = -30.0f;
inline constexpr float kEdgeFall = 25.0f;
inline constexpr float kEdgeKeep = 25.0f;

class Terrain {
public:
    explicit Terrain(const LevelData& level);
    // Height of the ground at (x, z), in level-local metres (y relative to
    // the level's origin, like the route's points).
    float heightAt(float x, float z) const;

    // The ground sampled on a regular grid covering the route and the open
    // ground around it, at most `maxHalfWidth` metres either side of the
    // level's origin along x (so neighbouring levels keep apart).
    struct Grid {
        float x0 = 0.0f;  // level-local corner of point (0, 0)
        float z0 = 0.0f;
        float cellSize = 4.0f;
        int columns = 0;             // points along x
        int rows = 0;                // points along z
        std::vector<float> heights;  // heights[row * columns + column]
        float at(int column, int row) const {
            return heights[size_t(row) * size_t(columns) + size_t(column)];
        }
    };
    Grid grid(float maxHalfWidth) const;

    // The river under a gap of the route, level-local: its surface is a
    // rectangle `length` along the route by `width` across it.
    struct River {
        eng::Vec3 centre{0.0f};  // on the water's surface
        float yaw = 0.0f;        // degrees, the route's heading over the gap
        float length = 0.0f;
        float width = 0.0f;
    };
    const std::vector<River>& rivers() const { return rivers_; }
    const TerrainData& data() const { return data_; }

private:
    struct Segment {
        eng::Vec2 a, b;
        float ya = 0.0f, yb = 0.0f;
        bool gap = false;
    };
    struct Hollow {                 // a fail zone's pond or cliff foot
        eng::Vec2 point, dir, out;  // route point at the zone, along, away from the road
        float y = 0.0f;             // the road's height there
        float length = 0.0f, width = 0.0f, depth = 0.0f;
    };
    float noise(float x, float z) const;
    // heightAt over the stretches of route `only` lists (all when null).
    float heightAmong(float x, float z, const std::vector<int>* only) const;

    TerrainData data_;
    float halfRoad_ = 4.5f;
    float cellSize_ = 4.0f;  // the grid's
    float shoulder_ = 1.0f;  // how far beside the road the ground stays below it
    std::vector<Segment> segments_;
    std::vector<Hollow> hollows_;
    std::vector<River> rivers_;
    eng::Vec2 boundsMin_{0.0f}, boundsMax_{0.0f};
    eng::Vec2 tileMin_{0.0f}, tileMax_{0.0f};  // the tile's edges, where the ground meets the valley
};

}  // namespace content
