/*
 * Keeps a number in range and converts it to and from a position along the slider. Pointer input
 * becomes a fraction in dragTo, then passes through setNormalizedValue and setValue to set, which
 * stores it and fires the bindings. The fill and handle are not touched there; they catch up in
 * lateUpdate.
 */
#include "engine/widgets/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace eng::ui {

float Slider::clampToRange(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const {
    return clampToRange(value_);
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    // Compares the value as read, not the raw field: if 8 is stored and the maximum drops to 5,
    // setting 5 fires nothing.
    const float before = value();
    value_ = clampToRange(v);
    if (notify && value_ != before) fire(onValueChanged, OpArg{value_});
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below. A reversed range works: from 10 to 0, the value
    // 7.5 gives -2.5 / -10 = 0.25.
    if (minValue == maxValue) return 0.0f;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    if (std::isnan(n)) n = 0.0f;
    setValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::declareOperations(Operations<Slider>& ops) {
    ops.add("SetValue", &Slider::setValue);
}

void Slider::lateUpdate() {
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo{0.0f}, hi{1.0f};
        // At n = 0.25 a reversed fill spans 0.75 to 1 and its handle sits at 0.75. The other axis
        // keeps 0 to 1, filling the parent's full breadth.
        lo[axis] = reversed ? 1.0f - n : 0.0f;
        hi[axis] = reversed ? 1.0f : n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo{0.0f}, hi{1.0f};
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::pointerDown(const PointerEvent& e) {
    // The base call counts the press, which drag later requires through isPressed.
    Selectable::pointerDown(e);
    if (isInteractable()) dragTo(e.position);
}

void Slider::drag(const PointerEvent& e) {
    if (isInteractable() && isPressed()) dragTo(e.position);
}

void Slider::dragTo(Vec2 screenPoint) {
    const RectTransform* rt = object().get<RectTransform>();
    if (!rt) return;
    const Rect r = rt->rect();
    const Vec2 p = rt->screenToLocal(screenPoint);
    float t = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            // Local x is measured from the pivot, so the left edge is subtracted: with width 200
            // and a centred pivot, x = 50 gives (50 + 100) / 200 = 0.75.
            t = r.width > 0 ? (p.x - r.x) / r.width : 0.0f;
            break;
        case SliderDirection::RightToLeft:
            t = r.width > 0 ? 1.0f - (p.x - r.x) / r.width : 0.0f;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0.0f;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0 ? 1.0f - (p.y - r.y) / r.height : 0.0f;
            break;
    }
    // Contacts beyond the ends give fractions outside 0 to 1, which are clamped here.
    setNormalizedValue(t);
}

}  // namespace eng::ui
