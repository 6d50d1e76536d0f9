/*
 * Places widgets in two passes, because vertical alignment needs the height of all rows before the
 * first one can be placed. The first pass gathers the usable children, records their sizes and
 * measures the rows; the second walks the rows from the top down and writes each child's anchors,
 * size and position. Without a RectTransform of its own or any usable child, nothing is changed.
 */
#include "engine/widgets/horizontal_layout_group.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace eng::ui {
namespace {

// Share of a row's spare width left on its left side: 0, 0.5 or 1.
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
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (RectTransform* rt = child->get<RectTransform>()) items.push_back(rt);
    }
    // Reversing comes before the split into rows, so A B C with wrapAfter 2 gives C B, then A.
    if (reverseArrangement) std::reverse(items.begin(), items.end());
    if (items.empty()) return;

    std::vector<Vec2> sizes;
    for (RectTransform* rt : items) sizes.push_back(rt->size());
    // Zero or negative wrapAfter means one row. The list is not empty here, so the step is at
    // least 1 and the row loop ends.
    const size_t perRow = wrapAfter > 0 ? static_cast<size_t>(wrapAfter) : items.size();
    // Each row's width and height, and the height of all of them.
    struct Row {
        size_t first, count;
        float width, height;
    };
    std::vector<Row> rows;
    float totalHeight = 0.0f;
    for (size_t first = 0; first < items.size(); first += perRow) {
        Row row{first, std::min(perRow, items.size() - first), 0.0f, 0.0f};
        row.width = spacing * static_cast<float>(row.count - 1);
        for (size_t i = first; i < first + row.count; ++i) {
            row.width += sizes[i].x;
            row.height = std::max(row.height, sizes[i].y);
        }
        totalHeight += row.height + (rows.empty() ? 0.0f : spacing);
        rows.push_back(row);
    }

    const Rect r = own->rect();
    const float left = r.x + padding.left;
    const float bottom = r.y + padding.bottom;
    const float innerW = r.width - padding.left - padding.right;
    const float innerH = r.height - padding.top - padding.bottom;
    const Vec2 corner{r.x, r.yMax()};  // the children's anchor point: the top-left corner

    const float vf = verticalFactor(childAlignment);
    // With y up, rows start at the block's top edge: bottom 0, innerH 100, totalHeight 40 and
    // middle alignment give 30 + 40 = 70. Rows taller than the space make the slack negative and
    // overflow the padding.
    float rowTop = bottom + (innerH - totalHeight) * vf + totalHeight;
    for (const Row& row : rows) {
        float x = left + (innerW - row.width) * horizontalFactor(childAlignment);
        const float rowBottom = rowTop - row.height;
        for (size_t i = row.first; i < row.first + row.count; ++i) {
            RectTransform& rt = *items[i];
            const Vec2 size = sizes[i];
            const float y = rowBottom + (row.height - size.y) * vf;
            // With both anchors on one point, sizeDelta is the full size.
            rt.anchorMin = rt.anchorMax = {0.0f, 1.0f};
            rt.sizeDelta = size;
            rt.anchoredPosition = Vec2{x + size.x * rt.pivot.x, y + size.y * rt.pivot.y} - corner;
            x += size.x + spacing;
        }
        rowTop = rowBottom - spacing;
    }
}

}  // namespace eng::ui
