#pragma once
// Cameras that draw into a named texture (Camera::targetTexture) instead of
// the screen: one colour-and-depth target per name, sized to the camera's
// viewport in pixels, lent to the texture cache under that name so image
// widgets show it. A target nobody drew into for a while is dropped.
//
// Textures are read with their first row at the top; a target is drawn
// with its rows the other way up, so a camera drawing into one renders
// flipped top to bottom (flipForTarget) to come out upright.
#include <map>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/textures.hpp"

namespace eng::render::detail {

class CameraTargets {
public:
    explicit CameraTargets(TextureCache& textures) : textures_(textures) {}
    ~CameraTargets();
    CameraTargets(const CameraTargets&) = delete;
    CameraTargets& operator=(const CameraTargets&) = delete;

    // Binds the target `name` at w x h pixels for a camera to draw into,
    // and lends its texture to the cache.
    void begin(const std::string& name, int w, int h, uint64_t frame);
    // Drops the targets not drawn into for `frames` frames.
    void dropUnused(uint64_t frame, uint64_t frames);

    // Turns a view-projection upside down for drawing into a target.
    static Mat4 flipForTarget(const Mat4& viewProj);

private:
    struct Entry {
        RenderTarget target;
        uint64_t lastFrame = 0;
    };
    TextureCache& textures_;
    std::map<std::string, Entry, std::less<>> targets_;
};

}  // namespace eng::render::detail
