/*
 * Keeps one offscreen target per texture name and lends its colour texture to the texture cache.
 * begin stamps an entry with the frame it is drawn in, and dropUnused compares that stamp to free
 * idle entries.
 */
#include "engine/render/internal/camera_targets.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/widgets/image.hpp"

namespace eng::render::detail {

CameraTargets::~CameraTargets() {
    for (auto& [name, e] : targets_) {
        textures_.withdraw(name);
        e.target.release();
    }
}

void CameraTargets::begin(const std::string& name, int w, int h, uint64_t frame) {
    Entry& e = targets_[name];
    const GLuint before = e.target.color;
    e.target.ensure(w, h, true);
    e.lastFrame = frame;
    if (e.target.color != before) {
        textures_.lend(name, e.target.color);
        ui::Image::registerSpriteSize(name, Vec2(static_cast<float>(w), static_cast<float>(h)));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, e.target.fbo);
    glViewport(0, 0, w, h);
}

void CameraTargets::dropUnused(uint64_t frame, uint64_t frames) {
    for (auto it = targets_.begin(); it != targets_.end();) {
        // With `frames` at 60, a target last drawn in frame 10 survives frame 70 and goes in frame
        // 71.
        if (frame - it->second.lastFrame > frames) {
            textures_.withdraw(it->first);
            it->second.target.release();
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// Negating clip-space y also reverses triangle winding, so face culling needs the opposite front
// face.
Mat4 CameraTargets::flipForTarget(const Mat4& viewProj) {
    return glm::scale(Mat4(1.0f), Vec3(1.0f, -1.0f, 1.0f)) * viewProj;
}

}  // namespace eng::render::detail
