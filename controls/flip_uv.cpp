/*
 * Sets the camera's mirrored flag on enable and clears it on disable, doing nothing without a
 * camera.
 */
#include "controls/flip_uv.hpp"

#include "engine/core/camera.hpp"

namespace controls {

FlipUV::FlipUV() = default;
FlipUV::FlipUV(const FlipUV& other) = default;
FlipUV::~FlipUV() = default;

void FlipUV::onEnable() {
    if (_camera) _camera->mirrored = true;
}

void FlipUV::onDisable() {
    if (_camera) _camera->mirrored = false;
}

}  // namespace controls
