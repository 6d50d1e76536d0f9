/*
 * Turns anchors, pivots and offsets into rectangles by walking up the parent chain on each query.
 * Nothing is cached, so a changed field or a new screen size shows in the next call. The recursion
 * works in y-up pixels, and the public methods flip y only at the end, against the screen height.
 */
#include "engine/widgets/rect_transform.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/widgets/canvas.hpp"

namespace eng::ui {
namespace {

// An object's layout space: its local rectangle (own units, y up, relative
// to its pivot) and how a local point maps to y-up screen pixels
// (origin + scale × point).
struct Frame {
    Rect local;
    Vec2 scale{1.0f};
    Vec2 origin{0.0f};
};

Frame screenFrame() {
    const Vec2 s = Screen::size();
    return {{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y}, Vec2{1.0f}, s * 0.5f};
}

Frame frameOf(const SceneObject& object) {
    // A root canvas ends the recursion, so its parents have no influence; a nested canvas is laid
    // out like an ordinary widget.
    if (const Canvas* canvas = object.get<Canvas>(); canvas && canvas->isRootCanvas()) {
        const float k = canvas->effectiveScale();
        return {canvas->rect(), Vec2{k}, Screen::size() * 0.5f};
    }
    const Frame parent = object.parent() ? frameOf(*object.parent()) : screenFrame();
    const RectTransform* rt = object.get<RectTransform>();
    if (!rt) return parent;

    const Rect& p = parent.local;
    // In a parent spanning x -400 to 400, anchors 0.25 and 0.75 give -200 and 200; a sizeDelta of
    // -20 makes the width 380, and a pivot of 0.5 lands at 0.
    const Vec2 anchorLo = p.min() + p.size() * rt->anchorMin;
    const Vec2 anchorHi = p.min() + p.size() * rt->anchorMax;
    const Vec2 size = (anchorHi - anchorLo) + rt->sizeDelta;
    const Vec2 pivotInParent = anchorLo + (anchorHi - anchorLo) * rt->pivot + rt->anchoredPosition;

    Frame f;
    f.local = {-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y};
    f.scale = parent.scale * Vec2(object.localScale().x, object.localScale().y);
    // The offset uses the parent's scale, not this object's own, so scaling a widget leaves its
    // pivot in place.
    f.origin = parent.origin + parent.scale * pivotInParent;
    return f;
}

}  // namespace

Rect RectTransform::rect() const {
    return frameOf(object()).local;
}

Rect RectTransform::screenRect() const {
    const Frame f = frameOf(object());
    // A negative scale swaps the corners, so they are sorted again to keep width and height from
    // going negative.
    Vec2 a = f.origin + f.scale * f.local.min();
    Vec2 b = f.origin + f.scale * f.local.max();
    const Vec2 lo = glm::min(a, b);
    const Vec2 hi = glm::max(a, b);
    // y-up pixels to the top-left origin of the screen.
    return {lo.x, Screen::height() - hi.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::screenScale() const {
    return frameOf(object()).scale;
}

Vec2 RectTransform::screenPivot() const {
    const Frame f = frameOf(object());
    return {f.origin.x, Screen::height() - f.origin.y};
}

Vec2 RectTransform::screenToLocal(Vec2 screenPoint) const {
    const Frame f = frameOf(object());
    const Vec2 up{screenPoint.x, Screen::height() - screenPoint.y};
    // A zero scale is replaced by 1 to avoid dividing by zero.
    const Vec2 s{f.scale.x != 0.0f ? f.scale.x : 1.0f, f.scale.y != 0.0f ? f.scale.y : 1.0f};
    return (up - f.origin) / s;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        // The walk continues past a match, so the topmost canvas wins.
        if (Canvas* c = o->get<Canvas>()) found = c;
    }
    return found;
}

void RectTransform::setSize(Vec2 size) {
    // The anchor span does not depend on sizeDelta, so adding the difference is enough.
    sizeDelta += size - rect().size();
}

void RectTransform::stretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void RectTransform::place(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

RectTransform& RectTransform::of(SceneObject& object) {
    if (RectTransform* rt = object.get<RectTransform>()) return *rt;
    return object.add<RectTransform>();
}

}  // namespace eng::ui
