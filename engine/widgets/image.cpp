/*
 * Works out how large an image's content is and where it lands on screen. The size comes from the
 * attached picture or, failing that, from the widget system's sprite table, and both the resizing
 * and the aspect fitting build on it.
 */
#include "engine/widgets/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/widget_system.hpp"

namespace eng::ui {

void Image::setFillAmount(float amount) {
    // NaN is caught first because clamping would let it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Vec2 Image::nativeSize() const {
    if (picture) return {static_cast<float>(picture->width), static_cast<float>(picture->height)};
    const WidgetSystem* widgets = engine().service<WidgetSystem>();
    return widgets ? widgets->spriteSize(sprite) : Vec2{0.0f};
}

void Image::setNativeSize() {
    const Vec2 size = nativeSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    RectTransform& rt = RectTransform::of(object());
    // With the anchors collapsed to one point, sizeDelta alone is the size; a stretched widget
    // would add its anchor span.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = size;
}

Rect Image::drawRect() const {
    Rect r = screenRect();
    const Vec2 native = nativeSize();
    if (!preserveAspect || native.x <= 0.0f || native.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const float aspect = native.x / native.y;
    const RectTransform* rt = rectTransform();
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f};
    // A 200×100 picture in a 400×100 rectangle has 4 > 2, so the width becomes 200 and a centred
    // pivot shifts x by 100.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * (1.0f - pivot.y);  // screen y grows downwards
        r.height = h;
    }
    return r;
}

void Image::registerSpriteSize(const std::string& sprite, Vec2 pixels) {
    WidgetSystem::ensure(Engine::get()).registerSpriteSize(sprite, pixels);
}

Vec2 Image::spriteSize(const std::string& sprite) {
    Engine* engine = Engine::current();
    const WidgetSystem* widgets = engine ? engine->service<WidgetSystem>() : nullptr;
    return widgets ? widgets->spriteSize(sprite) : Vec2{0.0f};
}

}  // namespace eng::ui
