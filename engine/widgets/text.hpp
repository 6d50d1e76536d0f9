#pragma once
// A text label (drawn with SDL2_ttf by the renderer).
//
// The renderer draws `text` inside the widget's screen rectangle, at
// fontSize canvas units (times the canvas scale in pixels), aligned
// horizontally by `align` and centred vertically, in drawColor() (see
// graphic.hpp). Lines break at '\n'. With `fit` on (the default) a text
// that does not fit its rectangle breaks at spaces and, when it still does
// not fit, is drawn smaller until it does: a text is never cut
// (text_layout.hpp says exactly how).
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/widgets/graphic.hpp"

namespace eng::ui {

enum class TextAlign { Left, Center, Right };

// Regular: the interface face (DejaVu Sans). Display: a heavy rounded face
// for titles (Comfortaa Bold when installed, else the bold interface face).
enum class TextFace { Regular, Display };

class Text final : public Behaviour<Text, Graphic> {
public:
    static constexpr std::string_view kTypeName = "Text";
    std::string text;
    // (color and raycastTarget come from Graphic; color defaults to white.)
    int fontSize = 24;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    TextFace face = TextFace::Regular;
    bool fit = true;
    // A dark outline of this many canvas units around each glyph (0: none),
    // so titles read over the 3D scene.
    float outline = 0.0f;
};

}  // namespace eng::ui
