#pragma once
// Where a Text's lines go on the screen: the one measure the renderer draws
// by and the layout check judges by.
//
// A text is measured with the font the renderer uses (SDL2_ttf; a width of
// 0.55 × the size per character and a line of 1.17 × the size when no font
// can be opened). Its pixel size is fontSize × the widget's screen scale.
// With Text::fit on, a text wider or taller than its rectangle is laid out
// again, first breaking its lines at spaces (a word longer than the line
// keeps a line of its own), then, while that does not fit either, one pixel
// smaller, down to kMinTextPixels. With fit off it is drawn as written.
// Lines are centred vertically on the rectangle and aligned by Text::align.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/text.hpp"

namespace eng::ui {

inline constexpr int kMinTextPixels = 6;

struct TextLine {
    std::string text;
    Rect rect;  // where the line is drawn (screen pixels)
};

struct TextLayout {
    int pixelSize = 0;   // the size the lines are drawn at
    float lineSkip = 0;  // from one line's top to the next one's
    std::vector<TextLine> lines;
    Rect extent;       // the union of the lines (empty for an empty text)
    bool fits = true;  // the extent lies inside the widget's rectangle (within half a pixel)
};

TextLayout layoutText(const Text& text);

// The font file the renderer opens for a face and weight ("" when none is
// installed).
std::string fontFile(TextFace face, bool bold);

// The width in pixels of one line at `pixelSize`, and the height of a line.
float textWidth(const std::string& line, int pixelSize, TextFace face, bool bold);
float lineHeight(int pixelSize, TextFace face, bool bold);

}  // namespace eng::ui
