#pragma once
// The base of widgets that draw something (Image, Text) and can catch the
// pointer.
//
// What the renderer draws: drawColor() = color × the state tint of the
// button / slider / toggle that uses this graphic as its target graphic
// × the effective opacity of the widget groups above (alpha only). A
// graphic on an object that is not active in the hierarchy, or a disabled
// graphic component, is not drawn and catches nothing.
//
// raycastTarget: the graphic catches pointer presses inside its screen
// rectangle (also when fully transparent). A press is delivered to the
// nearest button / slider / toggle on the graphic's object or above it.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/selectable.hpp"

namespace eng::ui {

class RectTransform;

class Graphic : public Component {
public:
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    // The colour to draw with (see above).
    Vec4 drawColor() const;
    // The state tint of the selectable using this graphic (white if none).
    Vec4 tint() const;
    // The product of the opacities of the widget groups above (1 if none).
    float groupAlpha() const;
    // True when the graphic should be drawn: live and on an active object.
    bool visible() const;

    RectTransform* rectTransform() const;
    // Shorthand for rectTransform()->screenRect() (empty without one).
    Rect screenRect() const;

private:
    friend class Selectable;
    Ref<Selectable> tintSource_;
};

}  // namespace eng::ui
