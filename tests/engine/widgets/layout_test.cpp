// Widget placement: canvas scaling, anchors, pivots, sizes, local scale and
// the parent chain, ending in screen pixels with the origin top-left.
#include <gtest/gtest.h>

#include <functional>

#include "engine/testing/harness.hpp"
#include "engine/widgets/horizontal_layout_group.hpp"
#include "engine/widgets/screen.hpp"
#include "widget_fixture.hpp"

using eng::SceneObject;
using eng::Vec2;
using eng::ui::Rect;
using eng::ui::RectTransform;
using eng::ui::Screen;

namespace {

// GoogleTest makes a new fixture object for every test, so each one starts with its own harness.
class Layout : public ::testing::Test {
protected:
    eng::testing::Harness h;
};

// The four checks do not stop the test, so one wrong rectangle reports every side that is off. The
// tolerance of 0.01 pixel absorbs float rounding in the scale factors.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct Case {
    const char* name;
    // Screen size in pixels, applied before the scene is built.
    Vec2 screen;
    // Builds the scene and returns the widget to measure.
    std::function<SceneObject&(eng::Scene&)> build;
    Rect expected;
};

// With both anchors on one point the parent's size does not stretch the widget, so `size` is its
// full size in canvas units. `pos` runs from the anchor to the pivot with y pointing up, the
// opposite of the screen rectangles expected below.
SceneObject& pinned(eng::Scene& s, SceneObject& parent, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 pos) {
    auto& o = s.create("W", &parent);
    o.add<RectTransform>([&](RectTransform& rt) {
        rt.anchorMin = rt.anchorMax = anchor;
        rt.pivot = pivot;
        rt.sizeDelta = size;
        rt.anchoredPosition = pos;
    });
    return o;
}

}  // namespace

TEST_F(Layout, ScreenRectanglesFollowCanvasScaleAnchorsPivotsAndScale) {
    // At 2560 × 720 the width is twice the reference and the height equal to it; the blended scale
    // is the square root of 2 × 1, about 1.414.
    const float root2 = std::sqrt(2.0f);
    const Case cases[] = {
        {"centred at reference size",
         {1280, 720},
         [](eng::Scene& s) -> SceneObject& {
             // The anchor is the screen centre (640, 360). Moving 10 right and 20 up puts the
             // pivot at (650, 340), and taking off half of 100 × 50 gives the corner (600, 315).
             return pinned(s, widgettest::canvas(s), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20});
         },
         {600, 315, 100, 50}},
        {"twice the reference size doubles everything",
         {2560, 1440},
         [](eng::Scene& s) -> SceneObject& {
             return pinned(s, widgettest::canvas(s), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20});
         },
         {1200, 630, 200, 100}},
        {"wide screen blends width and height scale",
         {2560, 720},
         [](eng::Scene& s) -> SceneObject& {
             auto& o = s.create("W", &widgettest::canvas(s));
             o.add<RectTransform>([](RectTransform& rt) {
                 rt.stretchToParent();
                 // On a stretched widget a negative sizeDelta is an inset: 20 units less in each
                 // direction, which is 10 units or about 14.14 pixels on every side.
                 rt.sizeDelta = {-20, -20};
             });
             return o;
         },
         {10 * root2, 10 * root2, 2560 - 20 * root2, 720 - 20 * root2}},
        {"constant pixel size",
         {1000, 500},
         [](eng::Scene& s) -> SceneObject& {
             auto& c = widgettest::canvas(s);
             c.get<eng::ui::Canvas>()->scaleMode = eng::ui::ScaleMode::ConstantPixelSize;
             // The factor alone sets the scale here: 100 units become 150 pixels and the offset of
             // 10 becomes 15, so the top edge is at 500 - 15 - 150 = 335.
             c.get<eng::ui::Canvas>()->scaleFactor = 1.5f;
             return pinned(s, c, {0, 0}, {0, 0}, {100, 100}, {10, 10});
         },
         {15, 500 - 165, 150, 150}},
        {"bottom-right corner, pivot at the corner",
         {1280, 720},
         [](eng::Scene& s) -> SceneObject& {
             // The pivot lands at (1270, 710), 10 pixels in from both edges, and the widget
             // extends left and up from it to (1070, 630).
             return pinned(s, widgettest::canvas(s), {1, 0}, {1, 0}, {200, 80}, {-10, 10});
         },
         {1280 - 210, 720 - 90, 200, 80}},
        {"parent scale scales the child about the parent's pivot",
         {1280, 720},
         [](eng::Scene& s) -> SceneObject& {
             auto& parent = pinned(s, widgettest::canvas(s), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
             // Unscaled, the parent covers (590, 310) to (690, 410). Doubling about its centre
             // gives (540, 260) to (740, 460), so the 10 × 10 child in its top-right corner
             // becomes 20 × 20 at (720, 260).
             parent.setLocalScale({2, 2, 1});
             return pinned(s, parent, {1, 1}, {1, 1}, {10, 10}, {0, 0});
         },
         {720, 260, 20, 20}},
        {"a plain object in the chain passes its parent's rectangle through",
         {1280, 720},
         [](eng::Scene& s) -> SceneObject& {
             auto& panel = pinned(s, widgettest::canvas(s), {0, 1}, {0, 1}, {400, 200}, {100, -50});
             // This object has no RectTransform, so the stretched widget below it has to take its
             // size from the panel two levels up.
             auto& plain = s.create("Plain", &panel);
             auto& o = s.create("W", &plain);
             o.add<RectTransform>([](RectTransform& rt) { rt.stretchToParent(); });
             return o;
         },
         {100, 50, 400, 200}},
        {"no canvas: laid out on the screen at one pixel per unit",
         {1280, 720},
         [](eng::Scene& s) -> SceneObject& {
             auto& o = s.create("W");
             // The transform is left at its defaults, which give a 100 × 100 widget centred on the
             // screen: 640 - 50 and 360 - 50.
             o.add<RectTransform>();
             return o;
         },
         {590, 310, 100, 100}},
    };
    for (const Case& c : cases) {
        Screen::setSize(c.screen);
        SceneObject* widget = nullptr;
        h.build([&](eng::Scene& s) { widget = &c.build(s); });
        const RectTransform& rt = *widget->get<RectTransform>();
        expectRect(rt.screenRect(), c.expected, c.name);
        // A point maps into the local rectangle and back onto the same corner.
        const Rect local = rt.rect();
        // Local y points up while screen y points down, so the top-left screen corner has to match
        // the smallest local x and the largest local y.
        const Vec2 topLeftLocal = rt.screenToLocal(c.expected.min());
        EXPECT_NEAR(topLeftLocal.x, local.x, 0.01f) << c.name;
        EXPECT_NEAR(topLeftLocal.y, local.yMax(), 0.01f) << c.name;
    }
}

TEST_F(Layout, HorizontalLayoutPlacesActiveChildrenInARow) {
    struct Row {
        eng::ui::TextAnchor align;
        bool reverse;
        // Holds two values, A's then B's; the hidden C has no entry.
        std::vector<float> xs;  // screen x of A, B, C (C hidden: skipped)
        // B is checked because it is shorter than A, 20 against 40, so its y shows where the
        // vertical alignment puts it.
        float yOfB;
    };
    // Parent 400 × 100 at (100, 100); padding left 5, right 15, top 10, bottom 10;
    // children 100 × 40, 50 × 20 and (inactive) 100 × 40, spacing 10: row width 160.
    const Row rows[] = {
        {eng::ui::TextAnchor::UpperLeft, false, {105, 215}, 110},
        {eng::ui::TextAnchor::MiddleCenter, false, {100 + 5 + 110, 100 + 5 + 110 + 110}, 140},
        {eng::ui::TextAnchor::LowerRight, false, {100 + 385 - 160, 100 + 385 - 50}, 170},
        {eng::ui::TextAnchor::UpperLeft, true, {165, 105}, 110},
    };
    // Inside the padding the row has x 105 to 485 and y 110 to 190. Centred, the 160 wide row
    // starts at 105 + (380 - 160) / 2 = 215 and B's top is 110 + (80 - 20) / 2 = 140. Reversed, B
    // comes first at 105 and A follows at 105 + 50 + 10 = 165.
    for (const Row& r : rows) {
        SceneObject *a = nullptr, *b = nullptr;
        h.build([&](eng::Scene& s) {
            auto& parent = widgettest::box(s, "Row", widgettest::canvas(s), 100, 100, 400, 100);
            parent.add<eng::ui::HorizontalLayoutGroup>([&](eng::ui::HorizontalLayoutGroup& g) {
                g.spacing = 10;
                g.padding = {5, 15, 10, 10};
                g.childAlignment = r.align;
                g.reverseArrangement = r.reverse;
            });
            a = &widgettest::box(s, "A", parent, 0, 0, 100, 40);
            b = &widgettest::box(s, "B", parent, 0, 0, 50, 20);
            // If the inactive child were counted, the row would be 270 wide and the centred and
            // right-aligned cases would shift.
            widgettest::box(s, "C", parent, 0, 0, 100, 40).setActive(false);
        });
        // Positions are read after a frame has run, since the children were all built at 0, 0 and
        // the group has to move them.
        h.frame();
        EXPECT_NEAR(a->get<RectTransform>()->screenRect().x, r.xs[0], 0.01f);
        EXPECT_NEAR(b->get<RectTransform>()->screenRect().x, r.xs[1], 0.01f);
        EXPECT_NEAR(b->get<RectTransform>()->screenRect().y, r.yOfB, 0.01f);
        // The group moves its children but must not resize them to fill the row.
        EXPECT_NEAR(b->get<RectTransform>()->screenRect().width, 50, 0.01f);
    }
}

// Wrapped after every second child: two rows, each centred on its own, the
// pair of rows centred in the parent's height.
TEST_F(Layout, HorizontalLayoutWrapsIntoRowsOfItsCount) {
    // Kept in creation order, which is the order in which the group fills its rows and the order
    // of the expected positions.
    std::vector<SceneObject*> boxes;
    h.build([&](eng::Scene& s) {
        auto& parent = widgettest::box(s, "Grid", widgettest::canvas(s), 100, 100, 400, 200);
        parent.add<eng::ui::HorizontalLayoutGroup>([](eng::ui::HorizontalLayoutGroup& g) {
            // The same spacing separates the cells of a row and the two rows: 40 + 10 + 40 = 90.
            g.spacing = 10;
            g.childAlignment = eng::ui::TextAnchor::MiddleCenter;
            g.wrapAfter = 2;
        });
        const eng::Vec2 sizes[] = {{100, 40}, {50, 20}, {100, 40}, {60, 30}};
        for (const eng::Vec2& size : sizes)
            boxes.push_back(&widgettest::box(s, "Cell", parent, 0, 0, size.x, size.y));
    });
    h.frame();
    // Rows 160 and 170 wide, 40 high each, 90 together: the first row's top at 100 + 55.
    const struct { float x, y; } expected[] = {{220, 155}, {330, 165}, {215, 205}, {325, 210}};
    // The first row starts at 100 + (400 - 160) / 2 = 220 and the second at 100 + (400 - 170) / 2
    // = 215. Shorter cells are centred in their row, so the 20 high one sits at 155 + 10 and the
    // 30 high one at 205 + 5.
    for (size_t i = 0; i < boxes.size(); ++i) {
        const eng::ui::Rect r = boxes[i]->get<RectTransform>()->screenRect();
        EXPECT_NEAR(r.x, expected[i].x, 0.01f) << "cell " << i;
        EXPECT_NEAR(r.y, expected[i].y, 0.01f) << "cell " << i;
    }
}
