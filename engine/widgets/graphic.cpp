/*
 * Combines a graphic's own colour with the state of the selectable that tints it and the opacity
 * of its widget groups, computed on every call.
 */
#include "engine/widgets/graphic.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/selectable.hpp"
#include "engine/widgets/widget_group.hpp"

namespace eng::ui {

Vec4 Graphic::tint() const {
    const Selectable* source = tintSource_.get();
    // The link must hold from both sides: a selectable that now targets another graphic no longer
    // tints this one, which falls back to white.
    if (!source || source->isDestroyed() || source->targetGraphic.get() != this) return Vec4{1.0f};
    return source->stateColor();
}

float Graphic::groupAlpha() const {
    return WidgetGroup::effectiveAlpha(object());
}

Vec4 Graphic::drawColor() const {
    Vec4 c = color * tint();
    c.a *= groupAlpha();
    return c;
}

bool Graphic::visible() const {
    return isLive() && object().activeInHierarchy() && !object().isDestroyed();
}

RectTransform* Graphic::rectTransform() const {
    return object().get<RectTransform>();
}

Rect Graphic::screenRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->screenRect() : Rect{};
}

}  // namespace eng::ui
