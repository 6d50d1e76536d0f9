#pragma once
// The layout check: what a person would call a broken screen, found from
// the widgets alone, so it judges any screen, also one it has never seen.
//
// It looks at the visible widgets of the root canvases (graphics drawn with
// some opacity, on objects active in the hierarchy) at the current screen
// size and reports:
//  - TextOverflow: a text whose drawn lines (text_layout.hpp) leave its own
//    rectangle;
//  - Overlap: two visible interactive widgets (an interactable button,
//    slider or toggle drawn with some opacity) whose rectangles overlap by
//    more than a pixel each way, neither inside the other's object; or an
//    interactive widget and another visible one that overlap in part (one
//    holding the other whole is a backdrop); widgets under an open modal
//    shade are left out (nobody can press them);
//  - OffScreen: a widget partly outside the screen (one wholly outside is
//    not seen, and a panel sliding in is only passing);
//  - AboveModal: a widget drawn above the top-most open modal shade that is
//    not part of it.
// A modal shade is a visible image that catches presses over the whole
// screen; the modal is the shade's object and everything below it, or the
// shade's whole canvas when the shade is the first thing that canvas draws.
#include <string>
#include <vector>

#include "engine/widgets/screen.hpp"

namespace eng {
class Engine;
}

namespace eng::ui {

struct LayoutProblem {
    enum class Kind { TextOverflow, Overlap, OffScreen, AboveModal };
    Kind kind = Kind::TextOverflow;
    std::string path;   // the widget
    std::string other;  // the other widget of an overlap, the shade of AboveModal
    Rect rect;          // the widget's rectangle
    Rect detail;        // the drawn text, the overlap
};

std::vector<LayoutProblem> checkLayout(Engine& engine);

// "text leaves its rectangle", "interactive widgets overlap", ...
const char* describe(LayoutProblem::Kind kind);

}  // namespace eng::ui
