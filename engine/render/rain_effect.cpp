/*
 * Builds the rain effect as a root with one child per part, and finds a live part again by its
 * emitter's kind, not its object name. Because the search skips inactive objects, it passes over a
 * template and sees only active parts.
 */
#include "engine/render/rain_effect.hpp"

#include <string>

#include "engine/core/engine.hpp"

namespace eng {

std::string_view RainEffect::partName(RainPart part) {
    switch (part) {
        case RainPart::Rain:
            return kRainParticlesName;
        case RainPart::Fog:
            return kRainFogName;
        case RainPart::Trail:
            return kTrailName;
    }
    // Reached only by a value outside the enum.
    return kRainParticlesName;
}

SceneObject& RainEffect::createTemplate(Engine& engine, std::string_view name, SceneObject* parent) {
    SceneObject& root = engine.createObject(std::string(name), parent);
    root.add<RainEffect>();
    // The kind is set before `configure` runs, which then changes only what differs from the
    // emitter's defaults.
    auto part = [&](RainPart kind, auto configure) {
        SceneObject& o = engine.createObject(std::string(partName(kind)), &root);
        o.add<RainEmitter>([&](RainEmitter& e) {
            e.part = kind;
            configure(e);
        });
    };
    part(RainPart::Rain, [](RainEmitter&) {});
    part(RainPart::Fog, [](RainEmitter& e) {
        e.count = 0;
        e.color = Vec4(0.55f, 0.58f, 0.62f, 1.0f);
    });
    // Fewer, longer and faster streaks than the default rain; at 24 m/s one crosses the 8 m column
    // in a third of a second.
    part(RainPart::Trail, [](RainEmitter& e) {
        e.count = 120;
        e.radius = 6.0f;
        e.height = 8.0f;
        e.fallSpeed = 24.0f;
        e.length = 1.6f;
        e.color = Vec4(0.85f, 0.88f, 0.95f, 0.6f);
    });
    // A template stays out of the picture until a clone of it is made active.
    root.setActive(false);
    return root;
}

SceneObject* RainEffect::findPart(const Engine& engine, RainPart part) {
    SceneObject* found = nullptr;
    engine.forEachObject([&](SceneObject& o) {
        // The walk continues after a match, so testing `found` keeps the first one.
        if (found || !o.activeInHierarchy() || o.isDestroyed()) return;
        for (auto* e : o.getAll<RainEmitter>()) {
            if (e->part == part) {
                found = &o;
                return;
            }
        }
    });
    return found;
}

}  // namespace eng
