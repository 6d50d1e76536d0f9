#pragma once
// Lays the active direct children of a widget out in a row, left to right
// (right to left with reverseArrangement), every frame in late update.
//
// Each child keeps its own size (its current rectangle size); the row starts
// inside the padding, children are `spacing` apart, and the whole row is
// placed in the padded area by childAlignment (horizontally: left / centre /
// right; vertically each child is aligned the same way in the padded
// height). Children get point anchors at the parent's top-left corner, with
// their anchoredPosition and sizeDelta set to the computed place.
//
// wrapAfter > 0 breaks the row after every that many children: the next
// row starts below it, `spacing` apart, each row aligned on its own
// (horizontally by childAlignment) and the rows together placed in the
// padded height by childAlignment's vertical part.
#include <string_view>

#include "engine/core/component.hpp"

namespace eng::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class HorizontalLayoutGroup : public Behaviour<HorizontalLayoutGroup> {
public:
    static constexpr std::string_view kTypeName = "HorizontalLayoutGroup";

    float spacing = 0.0f;
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool reverseArrangement = false;
    int wrapAfter = 0;  // children per row; 0: one row

    // Places the children now (also run every frame in late update).
    void layout();
    void lateUpdate() override { layout(); }
};

}  // namespace eng::ui
