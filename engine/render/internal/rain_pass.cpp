/*
 * Draws rain twice over: as blended lines around each emitter in the 3D view, and as quads for the
 * drops on the screen. drawStreaks filters the emitters, grows the shared line buffer to the
 * largest count asked for, and draws its first n lines with each emitter's own uniforms.
 * drawScreenDrops has no GL state of its own and works through the widget pass it is given.
 */
#include "engine/render/internal/rain_pass.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/internal/shaders.hpp"
#include "engine/render/on_screen_rain_drops.hpp"
#include "engine/render/rain_effect.hpp"

namespace eng::render::detail {

bool RainPass::build(bool gles, std::string* error) {
    return program_.build(gles, shaders::kRainVertex, shaders::kRainFragment, error);
}

// Two vertices per streak: x, z and phase random in [0, 1) from a fixed
// seed, so the rain looks the same every run, and 0 / 1 for its bottom / top.
void RainPass::ensureLines(int count) {
    // The buffer only grows. The fixed seed repeats the same sequence on a rebuild, so existing
    // streaks keep their values when more are added.
    if (count <= lineCount_) return;
    lineCount_ = std::max(count, 256);
    std::mt19937 rng(1234u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> data;
    data.reserve(static_cast<size_t>(lineCount_) * 8);
    for (int i = 0; i < lineCount_; ++i) {
        const float x = u(rng), z = u(rng), phase = u(rng);
        // Both ends carry the same x, z and phase, so only the last value tells them apart; 256
        // lines make 512 vertices and 2048 floats.
        for (float end : {0.0f, 1.0f}) {
            data.insert(data.end(), {x, z, phase, end});
        }
    }
    if (!lines_.vao) glGenVertexArrays(1, &lines_.vao);
    if (!lines_.vbo) glGenBuffers(1, &lines_.vbo);
    glBindVertexArray(lines_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, lines_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

void RainPass::drawStreaks(Engine& engine, const std::vector<const RainEmitter*>& all, const Mat4& viewProj) {
    std::vector<const RainEmitter*>& emitters = emitters_;
    emitters.clear();
    for (const RainEmitter* e : all) {
        // Fog emitters have no streaks; gatherFog reads them instead.
        if (e->part != RainPart::Fog && e->count > 0) emitters.push_back(e);
    }
    if (emitters.empty()) return;
    program_.use();
    program_.set("uViewProj", viewProj);
    // Wrapped as a double before narrowing: below 10000 a float still resolves about a
    // millisecond, and coarser steps would make long-running rain jerk.
    program_.set("uTime", static_cast<float>(std::fmod(engine.clock().time(), 10000.0)));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const RainEmitter* e : emitters) {
        const int n = std::min(e->count, 20000);
        ensureLines(n);
        program_.set("uCenter", e->object().position());
        program_.set("uRadius", e->radius);
        program_.set("uHeight", std::max(e->height, 0.1f));
        program_.set("uSpeed", e->fallSpeed);
        program_.set("uLength", e->length);
        program_.set("uColor", e->color);
        // Bound after ensureLines, which leaves no vertex array bound when it rebuilds the buffer.
        glBindVertexArray(lines_.vao);
        glDrawArrays(GL_LINES, 0, n * 2);
        ++context_.stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void RainPass::drawScreenDrops(Engine& engine, const std::vector<OnScreenRainDrops*>& drops,
                               WidgetPass& widgets, Vec2 screen) {
    if (drops.empty()) return;
    widgets.setShape(1);
    for (auto* d : drops) {
        // Tested again at draw time, since a component can stop being live after the list was
        // filled.
        if (!d->isLive()) continue;
        for (const auto& drop : d->dropsAt(engine.clock().time())) {
            // The radius is a fraction of the height on both axes, which keeps drops round on a
            // wide screen. At 1920 x 1080, radius 0.05 is 54 pixels, and a centre x of 0.5 puts
            // the left edge at 906.
            const float rad = drop.radius * screen.y;
            Vec4 c = d->color;
            c.a *= drop.alpha;
            if (c.a <= 0.0f) continue;
            widgets.quad(drop.center.x * screen.x - rad, drop.center.y * screen.y - rad, rad * 2.0f,
                         rad * 2.0f, c, 0);
        }
    }
    // The shape stays set in the widget pass, so it goes back to 0 for the quads that follow.
    widgets.setShape(0);
}

}  // namespace eng::render::detail
