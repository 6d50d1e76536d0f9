/*
 * Works out how many pixels one canvas unit covers and derives the canvas size and rectangle from
 * that, so a screen resize shows up on the next query. Construction makes sure the widget system
 * exists, and enabling and disabling add and remove the canvas there.
 */
#include "engine/widgets/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/widget_system.hpp"

namespace eng::ui {

Canvas::Canvas() {
    if (Engine* e = Engine::current()) WidgetSystem::ensure(*e);
}

// Fields are copied by name, so a new setting must be added to this list or copies will fall back
// to its default.
Canvas::Canvas(const Canvas& other)
    : Behaviour(other),
      scaleMode(other.scaleMode),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      scaleFactor(other.scaleFactor),
      sortOrder(other.sortOrder) {
    if (Engine* e = Engine::current()) WidgetSystem::ensure(*e);
}

float Canvas::effectiveScale() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A zero reference side would divide by zero below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const Vec2 screen = Screen::size();
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space keeps a 2× wider and 2× narrower screen symmetric.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // A 2560x720 screen against 1280x720 gives logs 1 and 0, so a match of 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::sizeInUnits() const {
    return Screen::size() / effectiveScale();
}

Rect Canvas::rect() const {
    const Vec2 s = sizeInUnits();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (o->get<Canvas>()) return false;
    }
    return true;
}

void Canvas::onEnable() {
    WidgetSystem::ensure(engine()).addCanvas(*this);
}

void Canvas::onDisable() {
    // Looks the system up without creating it, as there is nothing to unregister from if it is
    // gone.
    if (auto* ws = engine().service<WidgetSystem>()) ws->removeCanvas(*this);
}

}  // namespace eng::ui
