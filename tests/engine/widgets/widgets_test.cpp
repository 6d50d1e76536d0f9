// Widget state: drawn colours (state tint, group opacity), sliders, toggles,
// images and bindings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/testing/harness.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/toggle.hpp"
#include "engine/widgets/widget_group.hpp"
#include "engine/widgets/widget_system.hpp"
#include "widget_fixture.hpp"

using eng::SceneObject;
using eng::Vec2;
using eng::Vec4;
using eng::ui::Button;
using eng::ui::Image;
using eng::ui::Slider;
using eng::ui::WidgetGroup;
using widgettest::calls;

namespace {

// Drives widgets through a test harness and checks the state they show and the calls they make.
// Scenes are built with the shared helpers, input is either queued as pointer events and consumed
// by a frame or sent as a direct click, and a Recorder on the widget's object lists the operations
// its bindings reached. Setters are also called directly with out-of-range and NaN values to pin
// down how they are clamped.
class Widgets : public ::testing::Test {
protected:
    eng::testing::Harness h;
    // Also finds inactive objects, which the tests need in order to look at a hidden checkmark or
    // panel.
    SceneObject* find(const char* path) { return h.engine().findPathAnyState(path); }
};

void expectColor(Vec4 got, Vec4 want, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " channel " << i;
}

}  // namespace

// The drawn colour is the image colour times the button's state tint, channel by channel, with
// alpha further multiplied by the opacity of the groups above. Two groups at 0.5 give 0.25, and
// the pressed tint of 0.5 turns {1, 0.5, 0.2} into {0.5, 0.25, 0.1}.
TEST_F(Widgets, DrawColourCombinesStateTintAndGroupOpacity) {
    h.build([](eng::Scene& s) {
        auto& canvas = widgettest::canvas(s);
        auto& outer = widgettest::box(s, "Outer", canvas, 0, 0, 1280, 720);
        outer.add<WidgetGroup>().setAlpha(0.5f);
        auto& inner = widgettest::box(s, "Inner", outer, 0, 0, 1280, 720);
        inner.add<WidgetGroup>().setAlpha(0.5f);
        auto& b = widgettest::button(s, "B", inner, 100, 100, 100, 100);
        b.get<Image>()->color = {1.0f, 0.5f, 0.2f, 1.0f};
        b.get<Button>()->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
        b.get<Button>()->colors.disabledColor = {1.0f, 1.0f, 1.0f, 0.5f};
    });
    Image& img = *find("Canvas/Outer/Inner/B")->get<Image>();
    WidgetGroup& inner = *find("Canvas/Outer/Inner")->get<WidgetGroup>();
    expectColor(img.drawColor(), {1.0f, 0.5f, 0.2f, 0.25f}, "normal, alphas multiply");

    // The point lies inside the button, which covers 100 to 200 on both axes. Queued input takes
    // effect in the frame that follows.
    h.input().queuePointer({150, 150}, true);
    h.frame();
    expectColor(img.drawColor(), {0.5f, 0.25f, 0.1f, 0.25f}, "pressed tint");
    h.input().queuePointer({150, 150}, false);
    h.frame();
    // The highlighted tint is not set in this scene, so 245/255 is the button's default.
    expectColor(img.drawColor(), {245.0f / 255.0f, 0.5f * 245.0f / 255.0f, 0.2f * 245.0f / 255.0f, 0.25f},
                "highlighted while the mouse is over it");
    // Moves the mouse off the button without touching the press state. Otherwise the highlight
    // would still tint the colours checked below.
    h.input().queuePointer({900, 600}, std::nullopt);
    h.frame();

    // No frame runs between these changes and the checks, so the drawn colour has to follow the
    // current settings at once. Without the outer group alpha is 0.5, and the disabled tint's
    // alpha of 0.5 brings it to 0.25.
    inner.ignoreParentGroups = true;
    expectColor(img.drawColor(), {1.0f, 0.5f, 0.2f, 0.5f}, "parents ignored");
    inner.interactable = false;
    expectColor(img.drawColor(), {1.0f, 0.5f, 0.2f, 0.25f}, "disabled tint");

    // Opacity stays within 0 .. 1.
    const float probes[][2] = {{-0.5f, 0.0f}, {1.7f, 1.0f}, {0.3f, 0.3f}, {std::nanf(""), 0.0f}};
    // NaN has to become 0. A plain comparison with the limits would let it through, since
    // comparisons with NaN are false.
    for (const auto& p : probes) {
        inner.setAlpha(p[0]);
        EXPECT_FLOAT_EQ(inner.alpha(), p[1]);
    }
    // A widget group switched off counts for nothing.
    inner.setAlpha(0.0f);
    // With the inner group off, both its zero alpha and its ignoreParentGroups flag stop counting.
    // The outer group's 0.5 therefore applies again.
    inner.setEnabled(false);
    EXPECT_FLOAT_EQ(WidgetGroup::effectiveAlpha(img.object()), 0.5f);
}

TEST_F(Widgets, SliderKeepsItsValueInRangeAndReportsChanges) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float value, normalized;
    };
    // The normalized value is (value - min) / (max - min). In whole numbers 12.6 rounds to 13, and
    // 13 / 20 = 0.65. The reversed range gives (2.5 - 10) / (0 - 10) = 0.75. An empty range would
    // divide by zero and has to give 0 instead, and NaN falls back to the minimum.
    const Case cases[] = {
        {0, 20, false, 12.5f, 12.5f, 0.625f},
        {0, 20, false, -0.2f, 0.0f, 0.0f},  // a small negative value shows as the minimum
        {0, 20, false, 25.0f, 20.0f, 1.0f},
        {0, 20, true, 12.6f, 13.0f, 0.65f},
        {10, 0, false, 2.5f, 2.5f, 0.75f},  // reversed range
        {5, 5, false, 7.0f, 5.0f, 0.0f},    // empty range
        {0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SceneObject* o = nullptr;
        h.build([&](eng::Scene& s) {
            o = &widgettest::imageBox(s, "S", widgettest::canvas(s), 0, 0, 200, 20);
            auto& rec = o->add<widgettest::Recorder>();
            o->add<Slider>([&](Slider& sl) {
                sl.minValue = c.min;
                sl.maxValue = c.max;
                sl.wholeNumbers = c.whole;
                sl.onValueChanged.push_back(eng::ui::bind(rec, "Value"));
            });
        });
        Slider& sl = *o->get<Slider>();
        // Read after the build because a set that lands on the starting value must not report. The
        // count below also covers the build, so setting up the range must not have reported
        // anything either.
        const float before = sl.value();
        sl.setValue(c.set);
        EXPECT_FLOAT_EQ(sl.value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(sl.normalizedValue(), c.normalized) << c.set;
        const bool changed = sl.value() != before;
        EXPECT_EQ(calls(o).size(), changed ? 1u : 0u) << c.set;
        sl.setValue(c.set);  // the same value again reports nothing
        EXPECT_EQ(calls(o).size(), changed ? 1u : 0u) << c.set;
    }
}

TEST_F(Widgets, SliderFollowsThePointerAndMovesItsFill) {
    h.build([](eng::Scene& s) {
        auto& o = widgettest::imageBox(s, "S", widgettest::canvas(s), 100, 100, 200, 20);
        auto& fill = s.create("Fill", &o);
        auto& fillRt = fill.add<eng::ui::RectTransform>();
        fill.add<Image>();
        auto& rec = o.add<widgettest::Recorder>();
        o.add<Slider>([&](Slider& sl) {
            sl.maxValue = 100;
            sl.wholeNumbers = true;
            // The slider is given the fill's RectTransform and moves its anchorMax, so the fill
            // has to exist before the slider is set up.
            sl.fillRect = &fillRt;
            sl.onValueChanged.push_back(eng::ui::bind(rec, "Value"));
        });
    });
    // The slider spans x from 100 to 300, so x 150 is a quarter of the way along: 0.25 × 100 = 25.
    h.input().queuePointer({150, 110}, true);
    h.frame();
    EXPECT_FLOAT_EQ(find("Canvas/S")->get<Slider>()->value(), 25.0f);
    // Passing no button state keeps the button held, so the drag goes on outside the slider and
    // stops at the maximum.
    h.input().queuePointer({400, 110}, std::nullopt);  // dragged past the end
    h.frame();
    h.input().queuePointer({400, 110}, false);
    h.frame();
    // Exactly two reports: letting go of the button at the same place adds none.
    EXPECT_EQ(calls(find("Canvas/S")), (std::vector<std::string>{"Value 25", "Value 100"}));
    const eng::ui::RectTransform& fill = *find("Canvas/S/Fill")->get<eng::ui::RectTransform>();
    EXPECT_EQ(fill.anchorMax, Vec2(1.0f, 1.0f));
    find("Canvas/S")->get<Slider>()->setValue(40);
    h.frame();
    EXPECT_EQ(fill.anchorMax, Vec2(0.4f, 1.0f));
    // Not interactable: dragging changes nothing.
    find("Canvas/S")->get<Slider>()->interactable = false;
    // x 110 is 5% of the way along and would give 5 if the slider still reacted.
    h.input().queuePointer({110, 110}, true);
    h.frame();
    EXPECT_FLOAT_EQ(find("Canvas/S")->get<Slider>()->value(), 40.0f);
}

TEST_F(Widgets, BindingsCallOperationsPassEventValuesAndDriveObjects) {
    h.build([](eng::Scene& s) {
        auto& canvas = widgettest::canvas(s);
        auto& panel = widgettest::box(s, "Panel", canvas, 0, 0, 100, 100);
        auto& t = widgettest::imageBox(s, "T", canvas, 500, 500, 50, 50);
        auto& mark = s.create("Mark", &t);
        auto& rec = t.add<widgettest::Recorder>();
        // The bindings refer to the recorder, the checkmark and the panel, so those are created
        // first.
        t.add<eng::ui::Toggle>([&](eng::ui::Toggle& tg) {
            tg.checkmark = &mark;
            tg.onValueChanged.push_back(eng::ui::bind(rec, "Flag"));                    // gets the state
            tg.onValueChanged.push_back(eng::ui::bind(rec, "Say", std::string("hi")));  // keeps its own
            tg.onValueChanged.push_back(eng::ui::bindSetActive(panel, false));
            // An unknown name must not break the click: it is logged, and the toggle and the other
            // bindings still do their work.
            tg.onValueChanged.push_back(eng::ui::bind(rec, "NoSuchOperation"));
        });
    });
    EXPECT_FALSE(find("Canvas/T/Mark")->activeSelf());  // off at start: no checkmark
    ASSERT_TRUE(eng::ui::click(h.engine(), "Canvas/T"));
    EXPECT_TRUE(find("Canvas/T")->get<eng::ui::Toggle>()->isOn());
    EXPECT_TRUE(find("Canvas/T/Mark")->activeSelf());
    EXPECT_FALSE(find("Canvas/Panel")->activeSelf());
    EXPECT_EQ(calls(find("Canvas/T")), (std::vector<std::string>{"Flag true", "Say hi"}));
    EXPECT_TRUE(h.log().contains("no operation \"NoSuchOperation\""));

    // A binding whose target was destroyed is skipped.
    find("Canvas/T")->get<widgettest::Recorder>()->destroy();
    h.frame();
    ASSERT_TRUE(eng::ui::click(h.engine(), "Canvas/T"));
    EXPECT_FALSE(find("Canvas/T")->get<eng::ui::Toggle>()->isOn());
}

TEST_F(Widgets, ImageFillStaysInRangeAndPicturesSizeTheImage) {
    SceneObject* o = nullptr;
    h.build([&](eng::Scene& s) { o = &widgettest::imageBox(s, "I", widgettest::canvas(s), 0, 0, 300, 100); });
    Image& img = *o->get<Image>();
    const float fills[][2] = {{0.95f, 0.95f}, {1.1f, 1.0f}, {-3.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& f : fills) {
        img.setFillAmount(f[0]);
        EXPECT_FLOAT_EQ(img.fillAmount(), f[1]);
    }
    // Fitted with the aspect kept: a 2:1 picture in a 3:1 box, centred.
    auto pic = std::make_shared<eng::ui::Picture>();
    pic->width = 64;
    pic->height = 32;
    pic->rgba.assign(64 * 32 * 4, 255);
    img.picture = pic;
    img.preserveAspect = true;
    o->get<eng::ui::RectTransform>()->pivot = {0.5f, 0.5f};
    // Moving the pivot to the centre would shift the box, so the position moves with it: 150 right
    // and 50 down is the middle of a 300 × 100 box at the origin.
    o->get<eng::ui::RectTransform>()->anchoredPosition = {150, -50};
    // The height of 100 is the limit, so the 2:1 picture is 200 wide and (300 - 200) / 2 = 50 is
    // left on each side.
    EXPECT_EQ(img.drawRect(), (eng::ui::Rect{50, 0, 200, 100}));
    img.setNativeSize();
    EXPECT_EQ(o->get<eng::ui::RectTransform>()->screenRect().size(), Vec2(64, 32));
    // Without a known size nothing changes.
    img.picture.reset();
    // A name that matches no loaded picture gives no size, so the 64 × 32 from the previous call
    // has to stay.
    img.sprite = "Unknown";
    img.setNativeSize();
    EXPECT_EQ(o->get<eng::ui::RectTransform>()->screenRect().size(), Vec2(64, 32));
}
