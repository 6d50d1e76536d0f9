// Flat ground 12 m below the level's origin until the height field lands.
#include "content/levels/terrain.hpp"

namespace content {

Terrain::Terrain(const LevelData&) {}

float Terrain::heightAt(float, float) const {
    return flatHeight_;
}

}  // namespace content
