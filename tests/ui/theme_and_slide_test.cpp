// The colour theme (a palette published through the store, painted by
// themed widgets) and the slide-in panel.
#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"
#include "engine/widgets/text.hpp"
#include "ui/ui_color_theme.hpp"
#include "ui/ui_slide_in.hpp"

namespace {

using game::ContentType;

// Each test builds a small scene in its own headless harness, runs frames by hand and reads the
// widgets back through pointers caught in the build callback. In the colour tests a palette
// reaches the store as single floats, written by the selector component or by storeColorBlock, and
// the apply component carries it from there to images, texts and buttons. The slide tests put one
// panel under a canvas and follow its anchored position from frame to frame. A scene has to run at
// least one frame before its results can be read.
const eng::Vec4 kMain{0.1f, 0.2f, 0.3f, 0.9f}, kSecondary{0.7f, 0.6f, 0.5f, 1.0f}, kText{1, 1, 1, 1},
    kSecondaryText{0.2f, 0.2f, 0.1f, 0.8f};

game::UIColorBlock block() {
    return {kMain, kSecondary, kText, kSecondaryText};
}

// The checks don't stop at the first mismatch, so one failing colour reports each wrong channel by
// its index, 0 for red to 3 for alpha.
void expectColour(eng::Vec4 got, eng::Vec4 want) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "channel " << i;
}

}  // namespace

TEST(ColorTheme, ThePublisherWritesSixteenChannelKeysAndThemedWidgetsFollowThemInAnyScene) {
    eng::testing::Harness h;
    h.build([](eng::Scene& s) {
        s.create("Theme").add<game::UI_ColorSelector>([](auto& c) { c.SelectedColorBlock = block(); });
    });
    h.frame();
    // Four colours of four channels make the sixteen keys, each named by its colour and a channel
    // letter. One key is sampled from each colour.
    EXPECT_FLOAT_EQ(h.store().getFloat("MainColorG"), 0.2f);
    EXPECT_FLOAT_EQ(h.store().getFloat("SecondaryColorR"), 0.7f);
    EXPECT_FLOAT_EQ(h.store().getFloat("TextColorA"), 1.0f);
    EXPECT_FLOAT_EQ(h.store().getFloat("SecondaryTextColorA"), 0.8f);

    // Another scene without a publisher paints from what the store holds.
    eng::ui::Image* main = nullptr;
    eng::ui::Image* secondary = nullptr;
    eng::ui::Text* secondaryText = nullptr;
    // The harness is the same, so its store still holds the palette published in the first scene.
    h.build(
        [&](eng::Scene& s) {
            auto& a = s.create("A");
            main = &a.add<eng::ui::Image>();
            a.add<game::UI_ColorApply>();
            auto& b = s.create("B");
            secondary = &b.add<eng::ui::Image>();
            secondaryText = &s.create("BText", &b).add<eng::ui::Text>();
            b.add<game::UI_ColorApply>([](auto& c) { c.Type = ContentType::Secondary; });
            // The same type gives a different colour by widget kind: Secondary paints an image
            // with kSecondary but a text with kSecondaryText.
            secondaryText->object().add<game::UI_ColorApply>(
                [](auto& c) { c.Type = ContentType::Secondary; });
        },
        "Other");
    h.frame();
    expectColour(main->color, kMain);
    expectColour(secondary->color, kSecondary);
    expectColour(secondaryText->color, kSecondaryText);

    // A palette change shows at once.
    h.store().setFloat("MainColorR", 0.5f);
    // Only the store was touched, so red moves from 0.1 to 0.5 only if the widget reads the
    // palette again after its first paint.
    h.frame();
    EXPECT_FLOAT_EQ(main->color.x, 0.5f);
}

TEST(ColorTheme, APaletteChangedAfterWakingIsPublishedInTheNextFrame) {
    eng::testing::Harness h;
    game::UI_ColorSelector* selector = nullptr;
    h.build([&](eng::Scene& s) {
        selector =
            &s.create("Theme").add<game::UI_ColorSelector>([](auto& c) { c.SelectedColorBlock = block(); });
    });
    h.frame();
    // The second frame puts the edit below well after the first publication, which therefore can't
    // be what carries it to the store.
    h.frame();
    selector->SelectedColorBlock.TextColor = eng::Vec4(0.25f, 0.5f, 0.75f, 1.0f);
    h.frame();
    // Blue was 1 in the original text colour, so 0.75 can only come from the edited palette.
    EXPECT_FLOAT_EQ(h.store().getFloat("TextColorB"), 0.75f) << "a changed palette is published at once";
}

TEST(ColorTheme, WithoutAPaletteWidgetsAreTransparentBlackAndInvertedOnesOpaqueWhite) {
    eng::testing::Harness h;
    eng::ui::Image *plain = nullptr, *inverted = nullptr;
    eng::ui::Text* invertedText = nullptr;
    h.build([&](eng::Scene& s) {
        auto& a = s.create("Plain");
        plain = &a.add<eng::ui::Image>();
        a.add<game::UI_ColorApply>();
        auto& b = s.create("Inverted");
        inverted = &b.add<eng::ui::Image>();
        invertedText = &b.add<eng::ui::Text>();
        // One component serves both the image and the text on its object. Inverting the empty
        // palette's zeros must give 1 in alpha too, or the widgets would stay invisible.
        b.add<game::UI_ColorApply>([](auto& c) { c.Inverted = true; });
    });
    h.frame();
    expectColour(plain->color, {0, 0, 0, 0});
    expectColour(inverted->color, {1, 1, 1, 1});
    expectColour(invertedText->color, {1, 1, 1, 1});
}

TEST(ColorTheme, AButtonTakesStateColoursAndLeavesItsImageAloneWhileItsTextIsPainted) {
    struct Case {
        ContentType type;
        eng::Vec4 normal, pressed, text;
    };
    // The Secondary case swaps the button's normal and pressed colours and takes the secondary
    // text colour.
    for (const Case& c : {Case{ContentType::Main, kMain, kSecondary, kText},
                          Case{ContentType::Secondary, kSecondary, kMain, kSecondaryText}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        eng::testing::Harness h;
        // No selector is in this scene, so the palette is stored before the build, ready for the
        // first frame.
        game::storeColorBlock(h.store(), block());
        eng::ui::Button* button = nullptr;
        eng::ui::Image* image = nullptr;
        eng::ui::Text* text = nullptr;
        h.build([&](eng::Scene& s) {
            auto& o = s.create("Button");
            // This grey is neither a palette colour nor the inverse of one, so any repainting of
            // the image would show.
            image = &o.add<eng::ui::Image>([](auto& i) { i.color = {0.3f, 0.3f, 0.3f, 1}; });
            text = &o.add<eng::ui::Text>();
            // Green marks the disabled colour, which the theme must leave as it was set.
            button = &o.add<eng::ui::Button>([](auto& b) { b.colors.disabledColor = {0, 1, 0, 1}; });
            // Inversion applies to images and texts, not to the button's colours.
            o.add<game::UI_ColorApply>([&](auto& a) {
                a.Type = c.type;
                a.Inverted = true;
            });
        });
        h.frame();
        expectColour(button->colors.normalColor, c.normal);
        expectColour(button->colors.highlightedColor, c.normal);
        expectColour(button->colors.pressedColor, c.pressed);
        expectColour(button->colors.disabledColor, {0, 1, 0, 1});
        expectColour(image->color, {0.3f, 0.3f, 0.3f, 1});
        // The expected value comes from the game's own inversion function, so this checks that
        // inversion is applied to the text, not the formula itself.
        expectColour(text->color, game::invertedColor(c.text));
    }
}

namespace {

// These pointers refer to objects in the harness's scene and own nothing, so they must not be used
// after the harness is gone.
struct Slide {
    game::UI_SlideIn* slide = nullptr;
    eng::ui::RectTransform* rect = nullptr;
    eng::SceneObject* object = nullptr;
};

Slide buildSlide(eng::testing::Harness& h, game::SlideType type, float smooth, eng::Vec2 resting) {
    Slide s;
    h.build([&](eng::Scene& scene) {
        auto& c = scene.create("Canvas");
        c.add<eng::ui::Canvas>();
        c.add<eng::ui::RectTransform>();
        auto& p = scene.create("Panel", &c);
        s.object = &p;
        // The resting position is set before the slide component is added, so it is already in
        // place when that component first looks at the panel.
        s.rect = &p.add<eng::ui::RectTransform>([&](auto& r) { r.anchoredPosition = resting; });
        s.slide = &p.add<game::UI_SlideIn>([&](auto& sl) {
            sl.slideType = type;
            sl.smooth = smooth;
        });
    });
    return s;
}

}  // namespace

TEST(SlideIn, APanelStartsOneScreenBeyondItsRestingPlaceOnItsSide) {
    const float W = eng::ui::Screen::kDefaultSize.x, H = eng::ui::Screen::kDefaultSize.y;
    struct Case {
        game::SlideType type;
        eng::Vec2 resting, start;
    };
    // Along the slide axis the resting offset is added to the screen size, and the sum is negated
    // for bottom and left: resting at y 40 starts at -(H + 40), while resting at -110 from the top
    // starts at H - 110. The other axis keeps its resting value.
    for (const Case& c : {Case{game::SlideType::FromBottom, {0, 0}, {0, -H}},
                          Case{game::SlideType::FromBottom, {30, 40}, {30, -H - 40}},
                          Case{game::SlideType::FromTop, {0, -110}, {0, H - 110}},
                          Case{game::SlideType::FromLeft, {20, 5}, {-W - 20, 5}},
                          Case{game::SlideType::FromRight, {20, 5}, {W + 20, 5}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        eng::testing::Harness h;
        // smooth 0 leaves the panel where it started.
        Slide s = buildSlide(h, c.type, 0.0f, c.resting);
        h.frames(3);
        EXPECT_FLOAT_EQ(s.rect->anchoredPosition.x, c.start.x);
        EXPECT_FLOAT_EQ(s.rect->anchoredPosition.y, c.start.y);
        // smooth 1 snaps it to its place in one frame.
        s.slide->smooth = 1.0f;
        h.frame();
        EXPECT_FLOAT_EQ(s.rect->anchoredPosition.x, c.resting.x);
        EXPECT_FLOAT_EQ(s.rect->anchoredPosition.y, c.resting.y);
    }
}

TEST(SlideIn, ItEasesInWithinHalfASecondClosesUpwardsAndComesBackWhenOpenedAgain) {
    eng::testing::Harness h;
    Slide s = buildSlide(h, game::SlideType::FromBottom, game::UI_SlideIn::DefaultSmooth, {0, 20});
    h.frame();
    const float first = s.rect->anchoredPosition.y;
    EXPECT_LT(first, 0.0f) << "still on its way after one frame";
    // With the frame already run, this makes 32 frames, the same allowance the later openings get.
    h.frames(31);
    EXPECT_NEAR(s.rect->anchoredPosition.y, 20.0f, 0.5f) << "in place after about half a second";
    // Per frame, not per second: a stopped clock does not hold it.
    s.object->setActive(false);
    h.frame();
    // The time scale stays at zero for the rest of the test, so closing and reopening are also
    // checked with the clock stopped.
    h.clock().setTimeScale(0.0f);
    s.object->setActive(true);
    h.frames(32);
    EXPECT_NEAR(s.rect->anchoredPosition.y, 20.0f, 0.5f);

    s.slide->CloseWindow();
    h.frames(60);
    // The panel came from below but closes upwards, to a quarter of a screen height beyond one
    // full screen.
    EXPECT_NEAR(s.rect->anchoredPosition.y, eng::ui::Screen::kDefaultSize.y * 1.25f, 1.0f);
    s.slide->OpenWindow();
    h.frames(32);
    EXPECT_NEAR(s.rect->anchoredPosition.y, 20.0f, 0.5f) << "a reopened panel comes back into view";
}
