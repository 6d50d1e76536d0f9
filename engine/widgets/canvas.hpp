#pragma once
// A canvas: the root of a tree of widgets drawn in screen space over the 3D
// view.
//
// With ScaleWithScreenSize (the default) the canvas is laid out as if the
// screen had `referenceResolution` and is then scaled to the real screen:
// scale = exp(lerp(log(screenW / refW), log(screenH / refH), matchWidthOrHeight)),
// so 0 follows the width, 1 the height and 0.5 a blend of both. With
// ConstantPixelSize one canvas unit is `scaleFactor` pixels.
//
// Draw order (see widget_system.hpp): canvases by ascending sortOrder (ties
// in the order the canvases were enabled), and within a canvas parent before children, children in
// sibling order. The last widget drawn is the top-most one for the pointer.
// Only root canvases count; a Canvas below another canvas is laid out as a
// plain full-size widget of its parent.
//
// The canvas object's own transform is not used: the canvas always covers
// the whole screen.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/widgets/screen.hpp"

namespace eng::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Behaviour<Canvas> {
public:
    static constexpr std::string_view kTypeName = "Canvas";

    // Making a canvas adds the widget system to the running engine (see
    // widget_system.hpp).
    Canvas();
    Canvas(const Canvas& other);

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    // Pixels per canvas unit with ConstantPixelSize.
    float scaleFactor = 1.0f;
    int sortOrder = 0;

    // Pixels per canvas unit for the current screen size.
    float effectiveScale() const;
    // The canvas size in canvas units (screen size / effectiveScale()).
    Vec2 sizeInUnits() const;
    // The canvas rectangle in its own units, centred on its pivot.
    Rect rect() const;

    // True when no canvas sits above this one.
    bool isRootCanvas() const;

    // Makes sure the widget system (pointer input for widgets) runs and
    // registers the canvas with it while enabled.
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng::ui
