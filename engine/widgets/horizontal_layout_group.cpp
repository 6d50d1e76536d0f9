/*
 * Places the active children side by side in one row inside the padded rectangle. layout()
 * collects the children and their sizes, sums the row's width, then walks left to right writing
 * anchors, size and position into each child. The alignment is split into a horizontal factor for
 * the whole row and a vertical one for each child.
 */
#include "engine/widgets/horizontal_layout_group.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace eng::ui {
namespace {

float horizontalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return 0.0f;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        default:
            return 1.0f;
    }
}

// 0 bottom, 1 top (layout space has y up).
float verticalFactor(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 1.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        default:
            return 0.0f;
    }
}

}  // namespace

void HorizontalLayoutGroup::layout() {
    const RectTransform* own = object().get<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> items;
    for (SceneObject* child : object().children()) {
        // Hidden children take up no room, not even a spacing gap.
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (RectTransform* rt = child->get<RectTransform>()) items.push_back(rt);
    }
    if (reverseArrangement) std::reverse(items.begin(), items.end());
    // Must come before the total, where size() - 1 would wrap around on an empty list.
    if (items.empty()) return;

    std::vector<Vec2> sizes;
    float total = spacing * static_cast<float>(items.size() - 1);
    for (RectTransform* rt : items) {
        sizes.push_back(rt->size());
        total += sizes.back().x;
    }

    const Rect r = own->rect();
    const float left = r.x + padding.left;
    const float bottom = r.y + padding.bottom;
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;
    const Vec2 corner{r.x, r.yMax()};  // the children's anchor point: the top-left corner

    // With 300 units inside and three 50-wide items spaced by 10, the total is 170 and a centred
    // row starts 65 in. A row wider than the space gives a negative offset, so centred it spills
    // over both sides.
    float x = left + (innerW - total) * horizontalFactor(childAlignment);
    const float vf = verticalFactor(childAlignment);
    for (size_t i = 0; i < items.size(); ++i) {
        RectTransform& rt = *items[i];
        const Vec2 size = sizes[i];
        const float y = bottom + (innerH - size.y) * vf;
        // Both anchors meet in one point, so sizeDelta is the full size and a stretched child
        // keeps the size measured earlier.
        rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
        rt.sizeDelta = size;
        // The position refers to the pivot, so a 50-wide child with pivot 0.5 is placed 25 right
        // of its left edge, measured from the corner.
        rt.anchoredPosition = Vec2{x + size.x * rt.pivot.x, y + size.y * rt.pivot.y} - corner;
        x += size.x + spacing;
    }
}

}  // namespace eng::ui
