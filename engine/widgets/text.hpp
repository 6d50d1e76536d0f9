#pragma once
// A text label (drawn with SDL2_ttf and the DejaVu font by the renderer).
//
// The renderer draws `text` inside the widget's screen rectangle, at
// fontSize canvas units (times the canvas scale in pixels), aligned
// horizontally by `align` and centred vertically, in drawColor() (see
// graphic.hpp). Lines break at '\n'; nothing wraps automatically.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/widgets/graphic.hpp"

namespace eng::ui {

enum class TextAlign { Left, Center, Right };

class Text : public Behaviour<Text, Graphic> {
public:
    static constexpr std::string_view kTypeName = "Text";
    std::string text;
    // (color and raycastTarget come from Graphic; color defaults to white.)
    int fontSize = 24;
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

}  // namespace eng::ui
