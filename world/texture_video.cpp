/*
 * Picks a texture from the game clock and writes it to the object's own material copy, only when
 * the frame index changes.
 */
#include "world/texture_video.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

void TextureVideo::onEnable() {
    // Once a renderer is found, later enables keep the existing copy instead of making another.
    if (renderer_) return;
    renderer_ = getComponent<eng::MeshRenderer>();
    if (renderer_ && renderer_->material)
        renderer_->material = std::make_shared<eng::Material>(*renderer_->material);
}

void TextureVideo::update() {
    if (!renderer_ || !renderer_->material || frames.empty()) return;
    const double f = std::floor(engine().clock().time() * static_cast<double>(framesPerSecond));
    const double n = static_cast<double>(frames.size());
    // The modulo is taken in double before the cast, so a long-running clock cannot overflow the
    // int. At 2.35 s, 10 frames a second and 8 frames, 23 becomes index 7.
    double i = std::fmod(f, n);
    if (i < 0.0) i += n;
    // A frame rate too large for the count to mean anything shows the first frame.
    const int index = std::isfinite(i) ? static_cast<int>(i) : 0;
    if (index == current_) return;
    current_ = index;
    renderer_->material->setTexture("_MainTex", frames[static_cast<size_t>(index)]);
}

}  // namespace game
