#pragma once
// The placement of a widget inside its parent's rectangle.
//
// Local layout values are in canvas units with y growing upwards (0 is the
// bottom edge, 1 the top edge for anchors and pivots):
//  - anchorMin / anchorMax: fractions of the parent rectangle; equal anchors
//    pin the widget to one point, different anchors stretch it.
//  - sizeDelta: size added to the anchor span (the size itself for a
//    pinned widget).
//  - pivot: the point of the widget (fractions of its own size) that sits at
//    the anchor point + anchoredPosition, and about which it scales.
//  - anchoredPosition: offset of the pivot from the anchor reference point
//    (the anchor span interpolated by the pivot).
// The object's local scale (x, y) scales the widget and its children about
// its pivot; its local position and rotation are not used for widgets.
//
// screenRect() composes all of this up the parent chain to the root canvas
// and returns screen pixels with the origin at the top-left corner and y
// growing downwards (the space of eng::Input pointer positions). Objects in
// the chain without a RectTransform pass their parent's rectangle through
// unchanged. A widget with no canvas above it is laid out against the whole
// screen at one pixel per unit.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/widgets/screen.hpp"

namespace eng {
class SceneObject;
}

namespace eng::ui {

class Canvas;

class RectTransform : public Behaviour<RectTransform> {
public:
    static constexpr std::string_view kTypeName = "RectTransform";

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // The rectangle in the widget's own units, relative to its pivot (y up).
    Rect rect() const;
    // The size in the widget's own units (before its scale).
    Vec2 size() const { return rect().size(); }
    // The rectangle on the screen in pixels (origin top-left, y down).
    Rect screenRect() const;
    // Pixels per local unit on x and y (canvas scale × all local scales).
    Vec2 screenScale() const;
    // The pivot's position on the screen (pixels, origin top-left).
    Vec2 screenPivot() const;
    // A screen point (origin top-left) in rect() coordinates (y up).
    Vec2 screenToLocal(Vec2 screenPoint) const;
    bool containsScreenPoint(Vec2 screenPoint) const { return screenRect().contains(screenPoint); }
    // The root canvas above (or on) this widget, or nullptr.
    Canvas* canvas() const;

    // Sets sizeDelta so that size() becomes `size` with the current anchors.
    void setSize(Vec2 size);
    // Fills the parent: anchors 0..1, no offset, no extra size.
    void stretchToParent();
    // Pins the widget at `anchor` of its parent with pivot `anchor`, the given
    // size and offset (a corner, edge or centre placement in one call).
    void place(Vec2 anchor, Vec2 size, Vec2 position = {0.0f, 0.0f});

    // The RectTransform of `object`, added when it has none.
    static RectTransform& of(SceneObject& object);
};

}  // namespace eng::ui
