// Synchronous and asynchronous scene loads, and objects that survive them.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/testing/harness.hpp"
#include "test_components.hpp"

using coretest::Passive;
using coretest::Recorder;

namespace {

// "One" is built by a single callback, while "Big" is split into three steps so that an
// asynchronous load can spread them over several frames. A test calls this before its first load,
// because loading a name that is not registered only logs a message.
void registerScenes(eng::Engine& e) {
    e.scenes().add("One", [](eng::Scene& s) { s.create("OneRoot").add<Recorder>(); });
    e.scenes().addSteps("Big", {
                                   [](eng::Scene& s) { s.create("Part1").add<Recorder>(); },
                                   [](eng::Scene& s) { s.create("Part2"); },
                                   [](eng::Scene& s) { s.create("Part3"); },
                               });
}

}  // namespace

TEST(SceneLoad, SynchronousLoadReplacesObjectsAtTheEndOfTheFrameAndKeepsSurvivors) {
    eng::testing::Harness h;
    registerScenes(h.engine());
    // The address is kept so that the test can tell the same object apart from a new one that
    // merely has the same name.
    eng::SceneObject* keeper = nullptr;
    h.build([&](eng::Scene& s) {
        s.create("Old");
        keeper = &s.create("Keeper");
        keeper->add<Passive>();
    });
    // This has to come before the frame that swaps the scenes; without it Keeper would belong to
    // the outgoing scene and go the way of Old.
    h.engine().dontDestroyOnLoad(*keeper);
    // The call only requests the load. The swap happens inside the next h.frame(), which is why
    // Old can still be found right after it.
    h.engine().scenes().load("One");
    EXPECT_NE(h.engine().find("Old"), nullptr) << "nothing changes before the end of the frame";
    h.frame();
    EXPECT_EQ(h.engine().find("Old"), nullptr);
    // A fatal check, since the next line dereferences the result.
    ASSERT_NE(h.engine().find("OneRoot"), nullptr);
    EXPECT_TRUE(h.engine().find("OneRoot")->get<Recorder>()->isAwake());
    EXPECT_EQ(h.engine().find("Keeper"), keeper);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "One");

    // An unknown name must leave the running scene alone: the request ends in a log entry and
    // "One" stays active.
    h.engine().scenes().load("Nowhere");
    h.frame();
    EXPECT_TRUE(h.log().contains("\"Nowhere\" is not registered"));
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "One");
}

TEST(SceneLoad, AsynchronousLoadReportsRealProgressAndWaitsForActivation) {
    eng::testing::Harness h;
    registerScenes(h.engine());
    h.build([&](eng::Scene& s) { s.create("Old"); });
    auto op = h.engine().scenes().loadAsync("Big");
    // Cleared before the first frame, so the build can run to its end but the swap has to wait for
    // the test.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    std::vector<float> progress;
    // Three steps share the range up to 0.9, so frame k gives 0.9 * k / 3: 0.3, 0.6, 0.9. The two
    // further frames have no step left to run and show that the value neither creeps on nor
    // reaches 1.
    for (int i = 0; i < 5; ++i) {
        h.frame();
        progress.push_back(op->progress());
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-6f);
    EXPECT_NEAR(progress[1], 0.6f, 1e-6f);
    EXPECT_NEAR(progress[2], 0.9f, 1e-6f);
    EXPECT_NEAR(progress[4], 0.9f, 1e-6f) << "held at 0.9 until activation is allowed";
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(h.engine().find("Old"), nullptr) << "the old scene runs while the new one is built";
    // Part1 was created by the first step, yet a search through the engine must not see objects of
    // a scene that is not active.
    EXPECT_EQ(h.engine().find("Part1"), nullptr);

    op->allowSceneActivation = true;
    // All steps are already done, so one frame is enough for the swap, and progress jumps from 0.9
    // to 1.
    h.frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(h.engine().find("Old"), nullptr);
    ASSERT_NE(h.engine().find("Part1"), nullptr);
    EXPECT_TRUE(h.engine().find("Part1")->get<Recorder>()->isAwake());
}

TEST(SceneLoad, StoreIsCommittedOnSceneChange) {
    // The options are read when the harness is constructed, so fileStore is set first.
    eng::testing::HarnessOptions o;
    o.fileStore = true;
    eng::testing::Harness h(o);
    registerScenes(h.engine());
    h.build([](eng::Scene&) {});
    h.store().setInt("TotalCoins", 12);
    h.frame();
    // The test makes no save call of its own; the write must no longer be pending once this frame
    // has ended.
    EXPECT_FALSE(h.store().hasPendingChanges());
    // Reading the value again after a restart tells a committed write from one that was only held
    // in memory.
    h.restart();
    EXPECT_EQ(h.store().getInt("TotalCoins"), 12);
}

namespace {

// "Broken" throws in its second step; "Menu" is the failure scene and notes
// the failure it was opened for.
struct FailureScenes {
    // Filled by the builder of "Menu". Because takeFailure() hands a failure out once, this copy
    // is what the tests examine afterwards. It stays empty until "Menu" is built.
    std::optional<eng::SceneLoadFailure> shown;
    int thirdStepRuns = 0;

    // The builders capture this object, and "Menu" also the engine, by reference. The object must
    // therefore stay alive and in place for as long as the engine may build either scene.
    void add(eng::Engine& e) {
        e.scenes().addSteps("Broken",
                            {
                                [](eng::Scene& s) { s.create("BrokenPart1").add<Recorder>(); },
                                [](eng::Scene&) { throw std::runtime_error("level_03.json: x: bad"); },
                                [this](eng::Scene& s) {
                                    ++thirdStepRuns;
                                    s.create("BrokenPart3");
                                },
                            });
        e.scenes().add("Menu", [this, &e](eng::Scene& s) {
            s.create("MenuRoot");
            shown = e.scenes().takeFailure();
        });
        e.scenes().setFailureScene("Menu");
    }
};

}  // namespace

TEST(SceneLoad, AFailedAsynchronousLoadOpensTheFailureSceneWithTheError) {
    eng::testing::Harness h;
    FailureScenes scenes;
    scenes.add(h.engine());
    h.build([&](eng::Scene& s) { s.create("Old"); });
    auto op = h.engine().scenes().loadAsync("Broken");
    // The first frame runs the first step only, so the load is still open. The second frame
    // reaches the throwing step and also performs the change to "Menu".
    h.frame();
    EXPECT_FALSE(op->isDone());
    h.frame();
    // A failed load counts as done too, so code that waits on isDone() comes to an end and must
    // then ask failed().
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Menu")
        << "the failure scene opens at the end of that frame";
    EXPECT_EQ(h.engine().find("Old"), nullptr);
    EXPECT_EQ(h.engine().find("BrokenPart1"), nullptr) << "nothing of the half-built scene";
    ASSERT_TRUE(scenes.shown.has_value());
    EXPECT_EQ(scenes.shown->scene, "Broken");
    EXPECT_EQ(scenes.shown->error, "level_03.json: x: bad");
    EXPECT_TRUE(h.log().contains("Building scene \"Broken\" failed: level_03.json: x: bad"));
    // The builder of "Menu" has already taken the failure, so a second call returns an empty
    // optional.
    EXPECT_FALSE(h.engine().scenes().takeFailure().has_value()) << "handed out once";
    // Extra frames give a load that was wrongly kept alive the chance to run its third step.
    h.frames(3);
    EXPECT_EQ(scenes.thirdStepRuns, 0) << "the steps after the failing one never run";
}

TEST(SceneLoad, AFailedSynchronousLoadOpensTheFailureSceneInTheSameChange) {
    eng::testing::Harness h;
    FailureScenes scenes;
    scenes.add(h.engine());
    h.build([&](eng::Scene& s) { s.create("Old"); });
    h.engine().scenes().load("Broken");
    // A synchronous load runs its steps within one frame, so the failed build and the change to
    // "Menu" both fit here; the asynchronous case needs two frames.
    h.frame();
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Menu");
    EXPECT_EQ(h.engine().find("BrokenPart1"), nullptr);
    ASSERT_NE(h.engine().find("MenuRoot"), nullptr);
    ASSERT_TRUE(scenes.shown.has_value());
    EXPECT_EQ(scenes.shown->scene, "Broken");
    EXPECT_EQ(scenes.thirdStepRuns, 0);
}

TEST(SceneLoad, WithoutAUsableFailureSceneAFailedLoadChangesNothingMoreAndNeverLoops) {
    {
        eng::testing::Harness h;
        FailureScenes scenes;
        scenes.add(h.engine());
        // Replaces the name that add() has just set, so it must come after that call.
        h.engine().scenes().setFailureScene("");
        h.build([&](eng::Scene& s) { s.create("Old"); });
        auto op = h.engine().scenes().loadAsync("Broken");
        // The second step throws in frame two; the third frame shows that nothing happens to the
        // old scene afterwards.
        h.frames(3);
        EXPECT_TRUE(op->failed());
        EXPECT_NE(h.engine().find("Old"), nullptr) << "the old scene keeps running";
    }
    {
        // The failure scene fails too: logged once, no endless reloading.
        eng::testing::Harness h;
        h.engine().scenes().add("Menu", [](eng::Scene&) { throw std::runtime_error("menu broken"); });
        h.engine().scenes().setFailureScene("Menu");
        h.engine().scenes().load("Menu");
        h.frames(3);
        // The scene that failed is itself the failure scene. If its failure requested it again,
        // the count would rise above 1 during the three frames.
        EXPECT_EQ(h.engine().scenes().loadCount(), 1u);
        EXPECT_TRUE(h.log().contains("Building scene \"Menu\" failed: menu broken"));
    }
}
