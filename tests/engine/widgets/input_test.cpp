// Hit testing, pointer and touch delivery, and the checked click used by the
// automation driver.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/testing/harness.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_group.hpp"
#include "engine/widgets/widget_system.hpp"
#include "widget_fixture.hpp"

using eng::SceneObject;
using eng::Vec2;
using eng::ui::Button;
using eng::ui::ClickStatus;
using eng::ui::WidgetGroup;
using widgettest::calls;

namespace {

// Builds small widget trees, feeds them pointer or touch events and checks which object a press
// lands on and which calls each button records. Queued input is delivered by the next frame, so
// the tests queue an event, run a frame and then read the call logs, which grow for as long as the
// scene lives. Hit testing and the automation click are called directly on the engine instead.
// Coordinates are screen pixels with y growing downwards, and sibling order, canvas sort order,
// active state and group settings decide what catches a press.
class WidgetInput : public ::testing::Test {
protected:
    eng::testing::Harness h;
    // Also finds inactive objects, which the tests need to switch on a hidden widget or read the
    // log of a button they have just hidden.
    SceneObject* find(const char* path) { return h.engine().findPathAnyState(path); }

    void press(Vec2 p) { h.input().queuePointer(p, true); }
    void release(Vec2 p) { h.input().queuePointer(p, false); }
    // Press and release go through separate frames, so the button is seen held before it is let
    // go. The two points may differ, which makes a press that ends elsewhere.
    void tap(Vec2 down, Vec2 up) {
        press(down);
        h.frame();
        release(up);
        h.frame();
    }
};

}  // namespace

TEST_F(WidgetInput, HitTestFindsTheTopMostGraphicThatCatchesPresses) {
    h.build([](eng::Scene& s) {
        // Created first, but drawn last: its sort order is higher.
        auto& top = widgettest::canvas(s, "TopCanvas", 5);
        widgettest::imageBox(s, "Top", top, 450, 350, 50, 50);

        auto& c = widgettest::canvas(s);
        auto& panel = widgettest::button(s, "Panel", c, 100, 100, 400, 300);
        auto& label = s.create("Label", &panel);
        label.add<eng::ui::RectTransform>().place({0, 1}, {100, 50}, {50, -50});
        label.add<eng::ui::Text>([](eng::ui::Text& t) { t.text = "Play"; });
        // A text on an object without a RectTransform is no widget and catches nothing.
        s.create("Decor", &panel).add<eng::ui::Text>();
        // The four boxes from here on lie within the panel's area, x 100 to 500 and y 100 to 400,
        // and come after it in order. Each would cover the panel, so a probe that still reaches it
        // proves that box's own setting. The point (420, 320), for example, is inside Glass and
        // yet hits the panel.
        widgettest::imageBox(s, "Over", c, 300, 100, 100, 100);
        widgettest::imageBox(s, "Ghost", c, 100, 300, 100, 100).get<eng::ui::Image>()->raycastTarget = false;
        widgettest::imageBox(s, "Hidden", c, 100, 100, 50, 50).setActive(false);
        auto& glass = widgettest::imageBox(s, "Glass", c, 400, 300, 100, 100);
        glass.add<WidgetGroup>([](WidgetGroup& g) { g.blocksRaycasts = false; });

        auto& below = widgettest::canvas(s, "BelowCanvas", -1);
        // Fills the whole screen on the lowest canvas, so it is hit just where nothing above
        // catches, as at (50, 50).
        widgettest::button(s, "Under", below, 0, 0, 1280, 720);
    });
    struct Probe {
        Vec2 point;
        const char* hit;       // path of the hit object
        const char* receiver;  // path of the object that gets the press, or nullptr
    } probes[] = {
        {{160, 160}, "Canvas/Panel/Label", "Canvas/Panel"},  // a label passes presses to its button
        {{350, 150}, "Canvas/Over", nullptr},                // a later sibling covers; an image swallows
        {{150, 350}, "Canvas/Panel", "Canvas/Panel"},        // not a raycast target: see through
        {{120, 120}, "Canvas/Panel", "Canvas/Panel"},        // inactive widgets catch nothing
        {{420, 320}, "Canvas/Panel", "Canvas/Panel"},        // a group that lets presses through
        {{460, 360}, "TopCanvas/Top", nullptr},              // the higher sort order wins
        {{50, 50}, "BelowCanvas/Under", "BelowCanvas/Under"},
    };
    for (const Probe& p : probes) {
        SceneObject* hit = eng::ui::hitTest(h.engine(), p.point);
        ASSERT_NE(hit, nullptr) << p.hit;
        EXPECT_EQ(hit->path(), p.hit);
        // The hit object and the receiver can differ: the label is hit, but the button on its
        // parent takes the press. An image with no button on it or above it gives null, compared
        // here as "none".
        eng::Component* r = eng::ui::eventReceiver(*hit);
        EXPECT_EQ(r ? r->object().path() : std::string("none"), p.receiver ? p.receiver : "none") << p.hit;
    }
}

TEST_F(WidgetInput, PressesReachOnlyInteractableButtonsThatAreNotShielded) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& button, SceneObject& panel)> tweak;
        Vec2 down, up;
        std::vector<std::string> buttonCalls, backCalls;
    };
    // The first point lies on the inner button, which spans 100 to 200 both ways; the second is
    // over the full-screen Back button alone.
    const Vec2 in{150, 150}, out{900, 600};
    const std::vector<std::string> full{"Down", "Up", "Clicked"};
    // The object that took the press also gets the release, wherever the pointer is by then.
    // Pressed on Back and released over the inner button, Back records Down and Up but no Clicked,
    // and the inner button records nothing.
    const Case cases[] = {
        {"tap", [](SceneObject&, SceneObject&) {}, in, in, full, {}},
        {"release outside: up without click", [](SceneObject&, SceneObject&) {}, in, out, {"Down", "Up"}, {}},
        {"press outside, release inside", [](SceneObject&, SceneObject&) {}, out, in, {}, {"Down", "Up"}},
        {"button not interactable catches and ignores",
         [](SceneObject& b, SceneObject&) { b.get<Button>()->interactable = false; },
         in,
         in,
         {},
         {}},
        {"group not interactable",
         [](SceneObject&, SceneObject& p) { p.add<WidgetGroup>().interactable = false; },
         in,
         in,
         {},
         {}},
        {"group lets presses through to the button behind",
         [](SceneObject&, SceneObject& p) { p.add<WidgetGroup>().blocksRaycasts = false; },
         in,
         in,
         {},
         full},
        {"transparent group still catches",
         [](SceneObject&, SceneObject& p) { p.add<WidgetGroup>().setAlpha(0.0f); },
         in,
         in,
         full,
         {}},
        {"button component disabled: the image swallows",
         [](SceneObject& b, SceneObject&) { b.get<Button>()->setEnabled(false); },
         in,
         in,
         {},
         {}},
    };
    for (const Case& c : cases) {
        // The scene is built anew for each case, so the tweaks do not add up and both logs start
        // empty.
        h.build([](eng::Scene& s) {
            auto& canvas = widgettest::canvas(s);
            widgettest::button(s, "Back", canvas, 0, 0, 1280, 720);
            auto& panel = widgettest::box(s, "Panel", canvas, 100, 100, 200, 200);
            widgettest::button(s, "Button", panel, 0, 0, 100, 100);  // (100, 100) on screen
        });
        c.tweak(*find("Canvas/Panel/Button"), *find("Canvas/Panel"));
        h.frame();
        tap(c.down, c.up);
        EXPECT_EQ(calls(find("Canvas/Panel/Button")), c.buttonCalls) << c.name;
        EXPECT_EQ(calls(find("Canvas/Back")), c.backCalls) << c.name;
    }
}

TEST_F(WidgetInput, TouchesPressSeveralButtonsAtOnceAndReleaseEachOnItsOwn) {
    h.build([](eng::Scene& s) {
        auto& canvas = widgettest::canvas(s);
        widgettest::button(s, "Gas", canvas, 1000, 500, 200, 200);
        widgettest::button(s, "Left", canvas, 50, 500, 200, 200);
    });
    Button* gas = find("Canvas/Gas")->get<Button>();
    // The first argument identifies the finger across frames. The last one is true for a touch
    // down, false for a lift and empty for a move.
    h.input().queueTouch(1, {1100, 600}, true);
    h.input().queueTouch(2, {150, 600}, true);
    h.frame();
    EXPECT_TRUE(gas->isPressed());
    EXPECT_EQ(gas->state(), eng::ui::SelectionState::Pressed);
    h.input().queueTouch(2, {160, 600}, std::nullopt);  // moves, still held
    h.frame();
    h.input().queueTouch(2, {160, 600}, false);
    h.frame();
    EXPECT_EQ(calls(find("Canvas/Left")), (std::vector<std::string>{"Down", "Up", "Clicked"}));
    EXPECT_EQ(calls(find("Canvas/Gas")), std::vector<std::string>{"Down"});
    EXPECT_TRUE(gas->isPressed());
    // Hiding a held button releases the press at once (an input it holds
    // is let go); the finger's later lift reports nothing more.
    find("Canvas/Gas")->setActive(false);
    // No frame runs between hiding the button and this check, so the release has to happen inside
    // setActive itself.
    EXPECT_EQ(calls(find("Canvas/Gas")), (std::vector<std::string>{"Down", "Up"}));
    h.input().queueTouch(1, {1100, 600}, false);
    h.frame();
    find("Canvas/Gas")->setActive(true);
    h.frame();
    EXPECT_EQ(calls(find("Canvas/Gas")), (std::vector<std::string>{"Down", "Up"}));
    EXPECT_FALSE(gas->isPressed());

    // A finger lifted outside its button releases it, without a click; a
    // focus loss cancels every finger still down.
    h.input().queueTouch(7, {1100, 600}, true);
    h.input().queueTouch(8, {150, 600}, true);
    h.frame();
    h.input().queueTouch(7, {640, 100}, std::nullopt);
    h.frame();
    h.input().queueTouch(7, {640, 100}, false);
    h.input().releaseAll();
    h.frame();
    // The log still holds the first finger's Down and Up. Finger 7 adds the second pair: it was
    // lifted at (640, 100), outside the button's 1000 to 1200 by 500 to 700 area, so no Clicked
    // follows.
    EXPECT_EQ(calls(find("Canvas/Gas")), (std::vector<std::string>{"Down", "Up", "Down", "Up"}));
    EXPECT_EQ(calls(find("Canvas/Left")), (std::vector<std::string>{"Down", "Up", "Clicked", "Down", "Up"}))
        << "a cancelled finger releases without a click";
    // After the frame a cancelled touch may be gone from the list or still be there marked as
    // ended; both are accepted.
    EXPECT_TRUE(h.input().touches().empty() || h.input().touches().front().ended);
}

namespace {

// What the automation driver does: click a button, read the label it changed.
struct Counter : eng::Behaviour<Counter> {
    eng::Ref<eng::ui::Text> label;
    int count = 0;
    void Increment() { label->text = "Clicked " + std::to_string(++count); }
    // Registers the method under the name that bind() is given below, so the button can reach it
    // by string.
    static void declareOperations(eng::Operations<Counter>& ops) {
        ops.add("Increment", &Counter::Increment);
    }
};

}  // namespace

TEST_F(WidgetInput, ClickPressesAButtonAsAPlayerWouldAndExplainsRefusals) {
    struct Case {
        const char* name;
        std::function<void(eng::testing::Harness&)> tweak;
        const char* path;
        ClickStatus status;
        const char* reasonFragment;
    };
    const Case cases[] = {
        {"clicked", [](auto&) {}, "Canvas/Menu/Play", ClickStatus::Clicked, ""},
        {"clicking the label reaches the button", [](auto&) {}, "Canvas/Menu/Play/Label",
         ClickStatus::Clicked, ""},
        {"no such object", [](auto&) {}, "Canvas/Menu/Nope", ClickStatus::NotFound, "no object"},
        {"no button", [](auto&) {}, "Canvas/Menu", ClickStatus::NotFound, "no button"},
        {"inactive", [](auto& h) { h.engine().findPathAnyState("Canvas/Menu")->setActive(false); },
         "Canvas/Menu/Play", ClickStatus::NotInteractable, "not active"},
        {"not interactable",
         [](auto& h) {
             // The lambda's parameter is auto, so the type of this expression is dependent.
             // Without the template keyword the < after get would be parsed as a less-than sign.
             h.engine().findPathAnyState("Canvas/Menu/Play")->template get<Button>()->interactable = false;
         },
         "Canvas/Menu/Play", ClickStatus::NotInteractable, "is not interactable"},
        {"group not interactable",
         [](auto& h) {
             h.engine().findPathAnyState("Canvas/Menu")->template add<WidgetGroup>().interactable = false;
         },
         "Canvas/Menu/Play", ClickStatus::NotInteractable, "widget group above"},
        {"group lets presses through",
         [](auto& h) {
             h.engine().findPathAnyState("Canvas/Menu")->template add<WidgetGroup>().blocksRaycasts = false;
         },
         "Canvas/Menu/Play", ClickStatus::NotInteractable, "lets presses through"},
        {"covered by a dialogue",
         [](auto& h) { h.engine().findPathAnyState("Canvas/Dialog")->setActive(true); }, "Canvas/Menu/Play",
         ClickStatus::NotInteractable, "covered by \"Canvas/Dialog\""},
        {"off screen",
         [](auto& h) {
             // The canvas is laid out for 1280 pixels across, so a shift to -5000 takes the whole
             // button out of view while it stays active and interactable.
             h.engine()
                 .findPathAnyState("Canvas/Menu/Play")
                 ->template get<eng::ui::RectTransform>()
                 ->anchoredPosition.x = -5000;
         },
         "Canvas/Menu/Play", ClickStatus::NotInteractable, "catches a press"},
    };
    for (const Case& c : cases) {
        h.build([](eng::Scene& s) {
            auto& canvas = widgettest::canvas(s);
            auto& menu = widgettest::box(s, "Menu", canvas, 0, 0, 1280, 720);
            auto& play = widgettest::imageBox(s, "Play", menu, 500, 300, 200, 80);
            auto& label = s.create("Label", &play);
            label.add<eng::ui::RectTransform>().stretchToParent();
            auto& text = label.add<eng::ui::Text>([](eng::ui::Text& t) { t.text = "Play"; });
            auto& counter = menu.add<Counter>([&](Counter& k) { k.label = &text; });
            // The counter sits on the menu, not on the button, and has to exist before it can be
            // bound; the text in turn has to exist before the counter points at it.
            play.add<Button>([&](Button& b) { b.onClick.push_back(eng::ui::bind(counter, "Increment")); });
            // Spans x 400 to 800 and y 200 to 500, which covers all of Play (500 to 700 by 300 to
            // 380). As a later sibling of the menu it lies on top, but it stays inactive except in
            // the dialogue case.
            widgettest::imageBox(s, "Dialog", canvas, 400, 200, 400, 300).setActive(false);
        });
        c.tweak(h);
        // No frame is run between this call and the checks, so press, release and the bound
        // operation must all have taken effect when it returns.
        const eng::ui::ClickResult r = eng::ui::click(h.engine(), c.path);

        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.reason;
        EXPECT_NE(r.reason.find(c.reasonFragment), std::string::npos) << c.name << ": " << r.reason;
        const std::string label =
            h.engine().findPathAnyState("Canvas/Menu/Play/Label")->get<eng::ui::Text>()->text;
        // "Clicked 1" shows that the operation ran exactly once. A refused click must leave the
        // text as built, so a refusal that still fired the button would fail here.
        EXPECT_EQ(label, c.status == ClickStatus::Clicked ? "Clicked 1" : "Play") << c.name;
    }
}
