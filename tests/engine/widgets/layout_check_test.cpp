// The text layout (wrap, then shrink, never cut) and the layout check's four
// findings, each on a small screen built for it.
#include "engine/widgets/layout_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/testing/harness.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/text_layout.hpp"
#include "widget_fixture.hpp"

using eng::SceneObject;
using eng::ui::LayoutProblem;

namespace {

// Returns the Text component and not its object, so a caller can still change a setting such as
// `fit` after the label is built. The new object is always named "Label", and x and y are measured
// from the parent's top-left corner.
eng::ui::Text& text(eng::Scene& s, SceneObject& parent, float x, float y, float w, float h,
                    const std::string& t, int size = 24) {
    auto& o = widgettest::box(s, "Label", parent, x, y, w, h);
    return o.add<eng::ui::Text>([&](eng::ui::Text& label) {
        label.text = t;
        label.fontSize = size;
    });
}

// Each case builds its own label on a fresh canvas, runs layoutText on it directly and compares
// the line count, the drawn size, the fit flag and the words that came out.
TEST(TextLayout, ATextThatDoesNotFitWrapsThenShrinksAndOnlyWithFitOffLeavesItsRectangle) {
    eng::testing::Harness h;
    struct Case {
        const char* name;
        const char* text;
        float w, h;
        bool fit;
        size_t lines;  // expected line count (0: any)
        bool smaller;  // drawn below the asked size
        bool fits;
    };
    const Case cases[] = {
        {"fits as written", "Play", 300, 60, true, 1, false, true},
        {"wraps at spaces", "Watch a video: +10000 coins", 200, 90, true, 0, false, true},
        {"a long word shrinks", "Supercalifragilistic", 120, 40, true, 1, true, true},
        {"too many lines shrink", "one two three four five six", 90, 40, true, 0, true, true},
        {"fit off is drawn as written", "Watch a video: +10000 coins", 120, 30, false, 1, false, false},
        {"written lines stay", "Up drives\nDown brakes", 400, 80, true, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled inside the build callback and read after it, so every case lays out the label it
        // has just made.
        eng::ui::Text* t = nullptr;
        h.build([&](eng::Scene& s) {
            t = &text(s, widgettest::canvas(s), 10, 10, c.w, c.h, c.text, 24);
            t->fit = c.fit;
        });
        const eng::ui::TextLayout layout = eng::ui::layoutText(*t);
        // A count of 0 is not a free pass: such a case must still break into at least two lines,
        // and only the exact number is left open.
        if (c.lines) {
            EXPECT_EQ(layout.lines.size(), c.lines);
        } else {
            EXPECT_GT(layout.lines.size(), 1u);
        }
        // The 24 is the size passed when the label was built, so the two must change together. The
        // drawn size is added to the message because the comparison itself prints only true or
        // false.
        EXPECT_EQ(layout.pixelSize < 24, c.smaller) << layout.pixelSize;
        EXPECT_EQ(layout.fits, c.fits);
        // Never cut: every word of the text is on a line.
        std::string joined;
        // Lines are joined with one space, so a written line break has to become a space in the
        // source text before the two can match: "Up drives\nDown brakes" gives two lines and
        // compares as "Up drives Down brakes". A word dropped, repeated, reordered or split across
        // lines would make the strings differ.
        for (const auto& l : layout.lines) joined += (joined.empty() ? "" : " ") + l.text;
        std::string flat = c.text;
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        EXPECT_EQ(joined, flat);
    }
}

TEST(LayoutCheck, FindsEachKindOfFaultAndPassesTheCleanScreens) {
    eng::testing::Harness h;
    using Kind = LayoutProblem::Kind;
    struct Case {
        const char* name;
        // Receives the scene and its new canvas; what it adds is all that the check has to look
        // at.
        std::function<void(eng::Scene&, SceneObject&)> build;
        // The whole list is compared, so an extra, repeated or differently ordered finding fails
        // the case, and an empty list means the screen must give none.
        std::vector<Kind> found;
    };
    const Case cases[] = {
        {"two buttons apart",
         [](eng::Scene& s, SceneObject& c) {
             // A covers x 10 to 110 and B starts at 130, which leaves a gap of 20 pixels.
             widgettest::button(s, "A", c, 10, 10, 100, 50);
             widgettest::button(s, "B", c, 130, 10, 100, 50);
         },
         {}},
        {"two buttons overlap",
         [](eng::Scene& s, SceneObject& c) {
             widgettest::button(s, "A", c, 10, 10, 100, 50);
             // B starts at 90 while A runs to 110, so they share a strip 20 pixels wide.
             widgettest::button(s, "B", c, 90, 10, 100, 50);
         },
         {Kind::Overlap}},
        {"a box half over a button",
         [](eng::Scene& s, SceneObject& c) {
             widgettest::button(s, "A", c, 10, 10, 100, 50);
             // The box covers x 80 to 180 and y 30 to 80, the button x 10 to 110 and y 10 to 60,
             // so they share 30 × 30 pixels and neither contains the other.
             widgettest::imageBox(s, "Box", c, 80, 30, 100, 50);
         },
         {Kind::Overlap}},
        {"a backdrop holding a button whole, and the button's own caption",
         [](eng::Scene& s, SceneObject& c) {
             widgettest::imageBox(s, "Back", c, 0, 0, 400, 200);
             SceneObject& b = widgettest::button(s, "A", c, 10, 10, 200, 50);
             // The caption is a child of the button, so 0, 0 is the button's own corner and both
             // have the same rectangle.
             text(s, b, 0, 0, 200, 50, "Play");
         },
         {}},
        {"a text wider than its rectangle",
         [](eng::Scene& s, SceneObject& c) { text(s, c, 300, 10, 60, 30, "Much too long", 24).fit = false; },
         {Kind::TextOverflow}},
        {"a box partly off the screen",
         [](eng::Scene& s, SceneObject& c) { widgettest::imageBox(s, "Box", c, 1200, 10, 200, 50); },
         {Kind::OffScreen}},
        {"a box wholly off the screen is not seen",
         [](eng::Scene& s, SceneObject& c) { widgettest::imageBox(s, "Box", c, 1400, 10, 200, 50); },
         {}},
        {"a dialogue on its shade, over overlapping buttons it covers",
         [](eng::Scene& s, SceneObject& c) {
             widgettest::button(s, "A", c, 10, 10, 100, 50);
             // These two share x 50 to 110 and would count as an overlap if the shade created
             // after them did not cover the whole screen.
             widgettest::button(s, "B", c, 50, 10, 100, 50);
             SceneObject& shade = widgettest::imageBox(s, "Shade", c, 0, 0, 1280, 720);
             shade.get<eng::ui::Image>()->color = {0, 0, 0, 0.7f};
             // A child of the shade, so it belongs to the dialogue and is not reported as lying
             // above it.
             widgettest::button(s, "Yes", shade, 500, 300, 120, 60);
         },
         {}},
        {"a button drawn above the shade of another's dialogue",
         [](eng::Scene& s, SceneObject& c) {
             widgettest::button(s, "Menu", c, 10, 10, 100, 50);
             SceneObject& shade = widgettest::imageBox(s, "Shade", c, 0, 0, 1280, 720);
             shade.get<eng::ui::Image>()->color = {0, 0, 0, 0.7f};
             widgettest::button(s, "Yes", shade, 500, 300, 120, 60);
             // Created after the shade but parented to the canvas, so it is drawn over the shade
             // without being part of the dialogue. "Menu" came earlier and lies beneath, which is
             // why there is one finding and not two.
             widgettest::button(s, "Watch", c, 10, 600, 200, 60);
         },
         {Kind::AboveModal}},
        {"an overlay canvas: its shade first, its content beside it",
         [](eng::Scene& s, SceneObject& c) {
             // Close is a later sibling of the cover, as "Watch" is in the case before, but here
             // nothing was created before the cover and the cover has no children, and no finding
             // is expected.
             SceneObject& shade = widgettest::imageBox(s, "Cover", c, 0, 0, 1280, 720);
             shade.get<eng::ui::Image>()->color = {0, 0, 0, 0.9f};
             widgettest::button(s, "Close", c, 1000, 20, 200, 60);
         },
         {}},
        {"a faded-out widget is not seen",
         [](eng::Scene& s, SceneObject& c) {
             widgettest::button(s, "A", c, 10, 10, 100, 50);
             // By rectangle alone B overlaps A by 60 pixels; the zero alpha is what keeps it out
             // of the findings.
             widgettest::button(s, "B", c, 50, 10, 100, 50).get<eng::ui::Image>()->color.a = 0.0f;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.build([&](eng::Scene& s) { c.build(s, widgettest::canvas(s)); });
        std::vector<Kind> found;
        // Only the kinds are kept, so a case does not depend on how a problem is worded or which
        // widgets it names.
        for (const LayoutProblem& p : eng::ui::checkLayout(h.engine())) found.push_back(p.kind);
        EXPECT_EQ(found, c.found);
    }
}

}  // namespace
