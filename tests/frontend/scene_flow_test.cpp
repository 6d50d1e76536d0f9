// Scene flow: the start scene, scene changes by name through the loading
// scene, the asynchronous loader with its loading screen, and the choice of
// the loading animation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/harness.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/selectable.hpp"  // completes the widgets' button references
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_group.hpp"
#include "frontend/async_scene_loader.hpp"
#include "frontend/load_custom_scene_on_start.hpp"
#include "frontend/load_custom_scene_on_start_with_scene_name.hpp"
#include "frontend/loading_animation_selector.hpp"
#include "frontend/zelk_application.hpp"
#include "frontend/zelk_in_game_loading.hpp"
#include "frontend/zelk_start_loading.hpp"
#include "ui/zav_ui_fade.hpp"

namespace {

// Runs a test's check late in every frame.
class Probe : public eng::Behaviour<Probe> {
public:
    // May stay empty. The probe joins the scene in build() but gets its check after the first
    // frame, so that frame runs without one.
    std::function<void()> onLate;
    // An exception to watch for: calling an empty std::function throws, hence the test before the
    // call.
    void lateUpdate() override {
        if (onLate) onLate();
    }
};

// Gives each target scene an object named after it, so a test can tell from find("MainMenuMarker")
// that MainMenu was opened. Call it before anything starts a scene change, because scenes are
// looked up by these names.
void registerMarkers(eng::Engine& e) {
    // The loading scene holds one component, which reads the stored scene name and opens that
    // scene.
    e.scenes().add("ZELKInGameLoadingAnimated",
                   [](eng::Scene& s) { s.create("Loading").add<game::ZELKInGameLoading>(); });
    // The inner lambda copies the pointer, not a reference to the loop variable. It runs long
    // after the loop has ended, and the literal it points to lives for the whole program.
    for (const char* name : {"MainMenu", "Gameplay"}) {
        e.scenes().add(name, [name](eng::Scene& s) { s.create(std::string(name) + "Marker"); });
    }
    // A scene built in three steps, so progress runs 0.3, 0.6, 0.9.
    e.scenes().addSteps(
        "Big", {[](eng::Scene& s) { s.create("BigMarker"); }, [](eng::Scene&) {}, [](eng::Scene&) {}});
}

}  // namespace

// Brackets the 1.2 s delay between two looks at the scene: nothing yet at 1.15 s, the menu open by
// 1.21 s.
TEST(SceneFlow, TheStartSceneOpensTheMainMenu1Point2SecondsAfterItStarts) {
    eng::testing::Harness h;
    registerMarkers(h.engine());
    h.build([](eng::Scene& s) { s.create("Start").add<game::ZELKStartLoading>(); });
    h.frame();
    // Taken after the first frame, in which the component starts, so the delay is measured from
    // its start and not from the harness's zero.
    const double t0 = h.clock().time();
    h.gameSeconds(1.15);
    EXPECT_EQ(h.engine().find("MainMenuMarker"), nullptr);
    // The remaining wait is worked out from t0, so any overshoot of the 1.15 s wait is not added
    // to the second one.
    h.gameSeconds(t0 + 1.21 - h.clock().time());
    EXPECT_NE(h.engine().find("MainMenuMarker"), nullptr);
    // A detour through the loading scene would count as a second load.
    EXPECT_EQ(h.engine().scenes().loadCount(), 1u) << "directly, not through the loading scene";
}

// A level change takes two frames: one to open the loading scene, one for that scene to open the
// target. A target that is unknown or empty ends in MainMenu.
TEST(SceneFlow, LoadLevelStoresTheTargetAndTheLoadingSceneOpensIt) {
    struct Case {
        const char* target;
        const char* opened;
    };
    // Each case pairs the requested name with the scene that must be active in the end. The last
    // two differ, which is also what marks them as failed requests.
    for (const Case& c :
         {Case{"Gameplay", "Gameplay"}, Case{"NoSuchScene", "MainMenu"}, Case{"", "MainMenu"}}) {
        SCOPED_TRACE(c.target);
        eng::testing::Harness h;
        registerMarkers(h.engine());
        h.build([](eng::Scene& s) { s.create("Old"); });
        game::ZELKApplication::LoadLevel(c.target);
        // Checked before any frame runs: the name must be in the store by the time LoadLevel
        // returns, since the loading scene has no other source for it. Even an invalid name is
        // stored unchanged.
        EXPECT_EQ(h.store().getString("ZELKSceneToLoadName"), c.target);
        h.frame();
        EXPECT_EQ(h.engine().scenes().activeSceneName(), "ZELKInGameLoadingAnimated");
        h.frame();
        EXPECT_EQ(h.engine().scenes().activeSceneName(), c.opened);
        // The complaint must appear exactly when the fallback was used: absent for "Gameplay",
        // present for "NoSuchScene" and for the empty name.
        EXPECT_EQ(h.log().contains("is not a scene"), std::string(c.target) != c.opened);
    }
}

// Runs the same loader twice, started by a different component each time, and follows one load
// from the black fade to the scene change.
TEST(SceneFlow, TheLoaderShowsTheLoadingScreenAndRealProgressEvenFromAPausedScene) {
    // One way to start the loader. The function adds the starting component to the loader's own
    // object and points it at the loader.
    struct Opener {
        const char* what;
        std::function<void(eng::SceneObject&, game::ASyncSceneLoader&)> add;
    };
    // Both ways must end up loading "Big": the first takes the name from the store, the second
    // from its own field.
    const Opener openers[] = {
        {"stored scene name",
         [](eng::SceneObject& o, game::ASyncSceneLoader& l) {
             o.add<game::LoadCustomSceneOnStart>([&](auto& c) { c.Loader = &l; });
         }},
        {"fixed scene name",
         [](eng::SceneObject& o, game::ASyncSceneLoader& l) {
             o.add<game::LoadCustomSceneOnStartWithSceneName>([&](auto& c) {
                 // Checks the default name before replacing it, as the override would hide a
                 // changed default.
                 EXPECT_EQ(c.SceneName, "MainMenu");
                 c.SceneName = "Big";
                 c.Loader = &l;
             });
         }},
    };
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.what);
        eng::testing::Harness h;
        registerMarkers(h.engine());
        h.store().setString("ZELKSceneToLoadName", "Big");
        // At this scale a 1 s game wait would last 100 s, or 6000 frames at 60 a second, far past
        // the 200 frames allowed below. The load can finish in time because the loader sets the
        // scale back to 1.
        h.clock().setTimeScale(0.01f);  // the previous scene was paused
        game::ASyncSceneLoader* loader = nullptr;
        game::ZAV_UIFade *black = nullptr, *screen = nullptr;
        eng::ui::Image* bar = nullptr;
        eng::SceneObject* mask = nullptr;
        eng::ui::Text* percent = nullptr;
        Probe* probe = nullptr;
        h.build([&](eng::Scene& s) {
            auto& blackObject = s.create("Black");
            blackObject.add<eng::ui::WidgetGroup>();
            black = &blackObject.add<game::ZAV_UIFade>();
            auto& screenObject = s.create("LoadingScreen");
            // Starts transparent and letting input through, so the later checks on alpha and
            // blocksRaycasts show the loader's work and not the initial state.
            screenObject.add<eng::ui::WidgetGroup>([](auto& g) {
                g.setAlpha(0.0f);
                g.blocksRaycasts = false;
            });
            screen = &screenObject.add<game::ZAV_UIFade>();
            screenObject.setActive(false);
            bar = &s.create("Bar", &screenObject).add<eng::ui::Image>([](auto& i) { i.setFillAmount(0.0f); });
            mask = &s.create("Mask", &screenObject);
            // Distinct y and z values reveal a loader that scales the whole vector. Progress may
            // change x alone, and y is checked against 2 in every loading step.
            mask->setLocalScale({0.0f, 2.0f, 3.0f});
            percent = &s.create("Percent", &screenObject).add<eng::ui::Text>();
            auto& loaderObject = s.create("Loader");
            loader = &loaderObject.add<game::ASyncSceneLoader>([&](game::ASyncSceneLoader& l) {
                l.BlackGui = black;
                l.LoadingScreen = screen;
                l.LoadingScaleImage = &bar->object();
                l.LoadingTextMaskImage = mask;
                l.LoadingPercentage = percent;
            });
            // Added after the loader, because the opener needs a reference to it.
            opener.add(loaderObject, *loader);
            probe = &s.create("Probe").add<Probe>();
        });
        // One frame is enough for the loader to show its screen, restore the clock and start both
        // fades. The 1 s wait is still running after it.
        h.frame();
        EXPECT_EQ(percent->text, "0");
        EXPECT_TRUE(screen->object().activeSelf());
        EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
        EXPECT_TRUE(black->TextOut);
        EXPECT_TRUE(screen->TextIn);
        EXPECT_TRUE(screen->object().get<eng::ui::WidgetGroup>()->blocksRaycasts);

        // The loading scene is replaced at the end of the frame that reports 0.9,
        // so the screen is sampled from inside each frame, after the routines.
        struct Sample {
            // True once the load operation exists, which separates the frames of the wait from
            // those of the load.
            bool loading;
            float bar, mask, maskY, screenAlpha, blackAlpha;
            std::string text;
        };
        std::vector<Sample> samples;
        // Copies plain values, because the sampled widgets go away with their scene. The probe
        // belongs to that scene too, so sampling stops with the change and the last sample is the
        // one at 0.9.
        probe->onLate = [&] {
            samples.push_back({static_cast<bool>(loader->async), bar->fillAmount(), mask->localScale().x,
                               mask->localScale().y, screen->object().get<eng::ui::WidgetGroup>()->alpha(),
                               black->object().get<eng::ui::WidgetGroup>()->alpha(), percent->text});
        };
        // The limit of 200 frames turns a load that hangs into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 200 && !h.engine().find("BigMarker"); ++i) h.frame();
        ASSERT_NE(h.engine().find("BigMarker"), nullptr);

        // Index of the first sample taken during the load, which equals the number of samples
        // taken during the wait.
        size_t first = 0;
        while (first < samples.size() && !samples[first].loading) ++first;
        // Must hold before samples[first - 1] is read below; with first at 0 the index would wrap
        // around.
        ASSERT_GE(first, 1u);
        ASSERT_EQ(samples.size(), first + 4) << "progress 0, 0.3, 0.6 and 0.9, one frame each";
        // One frame ran before the probe had its check, so samples[first] belongs to frame first +
        // 2. With first = 58 that is frame 60, or 1.0 s. The tolerance of 0.05 s allows three
        // frames either way.
        EXPECT_NEAR((first + 2) / 60.0, 1.0, 0.05) << "the 1 s wait ran on a clock set back to 1";
        EXPECT_FLOAT_EQ(samples[first - 1].bar, 0.0f);
        EXPECT_EQ(samples[first - 1].text, "0");
        // Both fades must be over when the load begins: the screen fully visible, the black gone.
        EXPECT_FLOAT_EQ(samples[first].screenAlpha, 1.0f);
        EXPECT_FLOAT_EQ(samples[first].blackAlpha, 0.0f);
        // The bar runs 0.1 ahead of the progress while the text does not: progress 0.3 gives a bar
        // of 0.4 and the text "30". That is how the bar is full at 0.9 while the text still says
        // "90".
        const float bars[] = {0.1f, 0.4f, 0.7f, 1.0f};
        const char* texts[] = {"0", "30", "60", "90"};
        for (int i = 0; i < 4; ++i) {
            const Sample& sm = samples[first + i];
            EXPECT_NEAR(sm.bar, bars[i], 1e-6f) << "step " << i;
            EXPECT_NEAR(sm.mask, bars[i], 1e-6f) << "step " << i;
            EXPECT_FLOAT_EQ(sm.maskY, 2.0f);
            EXPECT_EQ(sm.text, texts[i]) << "step " << i;
        }
        EXPECT_FLOAT_EQ(samples.back().bar, 1.0f) << "full at 0.9";
    }
}

// Candidates are the children tagged "AnimatedIcon". The chosen one is shown and the others
// hidden, with an error in each frame until Finalize() removes the ones not chosen.
TEST(SceneFlow, TheSelectorShowsTheChosenAnimationAndComplainsUntilFinalized) {
    eng::testing::Harness h;
    game::LoadingAnimationSelector* selector = nullptr;
    std::vector<eng::SceneObject*> icons;
    eng::SceneObject* caption = nullptr;
    h.build([&](eng::Scene& s) {
        auto& parent = s.create("Animations");
        for (const char* name : {"Wheel", "Flag", "Truck"}) {
            auto& icon = s.create(name, &parent);
            icon.setTag("AnimatedIcon");
            icons.push_back(&icon);
            // Placed between the first and second icon on purpose. The children are then Wheel,
            // Caption, Flag, Truck, so index 2 means Truck when tagged children are counted but
            // Flag when all children are.
            if (icons.size() == 1) caption = &s.create("Caption", &parent);
        }
        selector = &parent.add<game::LoadingAnimationSelector>([](auto& a) { a.LoadedAnimationIndex = 2; });
    });
    const char* const error = "Havent Finalized Loading Screen Animation Yet !!";
    h.frames(3);
    EXPECT_EQ(selector->GetLength(), 3);
    EXPECT_EQ(selector->names, (std::vector<std::string>{"Wheel", "Flag", "Truck"}));
    EXPECT_FALSE(icons[0]->activeSelf());
    EXPECT_FALSE(icons[1]->activeSelf());
    EXPECT_TRUE(icons[2]->activeSelf());
    EXPECT_TRUE(caption->activeSelf()) << "untagged children are not candidates";
    // Three frames have run, so the error comes once per frame.
    EXPECT_EQ(h.log().count(error), 3);
    ASSERT_EQ(h.log().lines().back().level, eng::log::Level::Error);

    selector->Finalize();
    // Gives the removal time to take effect, and the error three more chances to appear. The count
    // must stay at 3.
    h.frames(3);
    EXPECT_EQ(selector->GetLength(), 1);
    EXPECT_EQ(selector->names, std::vector<std::string>{"Truck"});
    // Looked up by name because the object is gone: icons[0] and icons[1] must not be dereferenced
    // after Finalize().
    EXPECT_EQ(h.engine().find("Wheel"), nullptr);
    EXPECT_TRUE(icons[2]->activeSelf()) << "the chosen animation stays shown";
    EXPECT_EQ(h.log().count(error), 3);
}
