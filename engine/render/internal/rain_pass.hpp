#pragma once
// Rain: the streaks of live RainEmitters in the 3D view (one shared buffer
// of random line positions, moved and wrapped by the rain shader round each
// emitter), and the OnScreenRainDrops on the window as round widget quads.
#include <string>
#include <vector>

#include "engine/render/internal/gl_objects.hpp"
#include "engine/render/internal/gl_program.hpp"
#include "engine/render/internal/widget_pass.hpp"

namespace eng {
class Engine;
class OnScreenRainDrops;
class RainEmitter;
}  // namespace eng

namespace eng::render::detail {

class RainPass {
public:
    explicit RainPass(FrameContext& context) : context_(context) {}
    ~RainPass() { lines_.release(); }
    RainPass(const RainPass&) = delete;
    RainPass& operator=(const RainPass&) = delete;

    bool build(bool gles, std::string* error);
    // Blended over the camera's picture, depth tested, not writing depth.
    void drawStreaks(Engine& engine, const std::vector<const RainEmitter*>& emitters, const Mat4& viewProj);
    // Inside the widget pass, before the widgets.
    void drawScreenDrops(Engine& engine, const std::vector<OnScreenRainDrops*>& drops, WidgetPass& widgets,
                         Vec2 screen);

private:
    void ensureLines(int count);

    FrameContext& context_;
    GlProgram program_;
    GpuMesh lines_;
    int lineCount_ = 0;
    std::vector<const RainEmitter*> emitters_;  // a frame's streaks, storage kept
};

}  // namespace eng::render::detail
