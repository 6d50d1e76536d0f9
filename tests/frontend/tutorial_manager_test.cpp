// The tutorial sequencer: hints after their delays, steps completed in order
// only, and the widgets removed with the last step.
#include "frontend/tutorial_manager.hpp"

#include <gtest/gtest.h>

#include "engine/testing/harness.hpp"

namespace {

// What a test needs from the built scene. The three lists share the step's index, so hints[1],
// done[1] and controls[1] belong together. The widget pointers dangle once the last step has
// removed the parent.
struct Tutorial {
    game::TutorialManager* manager = nullptr;
    game::TutorialCompleteTests* reports = nullptr;
    eng::SceneObject* parent = nullptr;
    std::vector<eng::SceneObject*> hints, done, controls;
};

// Builds one step per delay, then runs a frame so that the manager has started and the first delay
// is running when the test takes over.
Tutorial build(eng::testing::Harness& h, std::vector<float> delays) {
    Tutorial t;
    h.build([&](eng::Scene& s) {
        t.parent = &s.create("TutorialUI");
        // Hidden at first, so that a visible parent after build() is the manager's doing.
        t.parent->setActive(false);
        auto& m = s.create("Manager").add<game::TutorialManager>();
        m.TutorialUIParent = t.parent;
        for (size_t i = 0; i < delays.size(); ++i) {
            const std::string n = std::to_string(i);
            t.hints.push_back(&s.create("Hint" + n, t.parent));
            t.done.push_back(&s.create("Done" + n, t.parent));
            t.controls.push_back(&s.create("Control" + n, t.parent));
            // The step takes its control before its done widget, unlike the order of the lists
            // above. All three have the same pointer type, so a swap would still compile.
            m.Tutorial.push_back({t.hints.back(), t.controls.back(), t.done.back(), delays[i]});
        }
        t.manager = &m;
        t.reports = &m.object().add<game::TutorialCompleteTests>([&](auto& r) { r.Manager = &m; });
    });
    h.frame();
    return t;
}

}  // namespace

// Each delay is checked just before and just after it ends, and counts from the completion of the
// previous step, not from the start of the tutorial.
TEST(TutorialManager, EachHintShowsItsDelayAfterThePreviousStepAndTheLastStepRemovesTheWidgets) {
    eng::testing::Harness h;
    Tutorial t = build(h, {1.0f, 2.0f, 0.5f});
    EXPECT_TRUE(t.parent->activeSelf());
    // build() hides the parent but none of these widgets, so the manager must have hidden them
    // itself.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(t.hints[i]->activeSelf());
        EXPECT_FALSE(t.done[i]->activeSelf());
        EXPECT_FALSE(t.controls[i]->activeSelf());
    }
    // The first delay is 1 s: the hint is still hidden at 0.9 s and shown by 1.1 s.
    h.gameSeconds(0.9);
    EXPECT_FALSE(t.hints[0]->activeSelf());
    h.gameSeconds(0.2);
    EXPECT_TRUE(t.hints[0]->activeSelf());

    // The swap from hint to done widget and the step to the next index happen inside the call, so
    // no frame is needed before the checks.
    t.manager->TutorialHelpDidCompleted(0);
    EXPECT_FALSE(t.hints[0]->activeSelf());
    EXPECT_TRUE(t.done[0]->activeSelf());
    EXPECT_EQ(t.manager->CurrentHelpToShowShownIndex, 1);
    h.gameSeconds(1.9);
    EXPECT_FALSE(t.hints[1]->activeSelf());
    h.gameSeconds(0.2);
    EXPECT_TRUE(t.hints[1]->activeSelf());

    t.manager->TutorialHelpDidCompleted(1);
    h.gameSeconds(0.45);
    EXPECT_FALSE(t.hints[2]->activeSelf());
    h.gameSeconds(0.1);
    EXPECT_TRUE(t.hints[2]->activeSelf());
    EXPECT_TRUE(t.manager->currentHelpShown());

    t.manager->TutorialHelpDidCompleted(2);
    // finished() is true as soon as the call returns, but the widgets are looked for after one
    // more frame, when their removal has taken effect.
    EXPECT_TRUE(t.manager->finished());
    h.frame();
    EXPECT_EQ(h.engine().find("TutorialUI"), nullptr);
}

// Step 1 of four is current. A report for any of the wrong numbers must leave the index, the hint
// and the widgets alone.
TEST(TutorialManager, AReportForAnotherStepIsIgnoredUnlessItNamesTheLastStep) {
    eng::testing::Harness h;
    Tutorial t = build(h, {0.0f, 0.0f, 0.0f, 0.0f});
    h.frame();
    t.manager->TutorialHelpDidCompleted(0);
    h.frame();
    ASSERT_TRUE(t.hints[1]->activeSelf());
    // One step already done, one still to come, and one number off each end of the list. Step 3 is
    // left out because naming the last step ends the tutorial.
    for (int wrong : {0, 2, -1, 7}) {
        t.manager->TutorialHelpDidCompleted(wrong);
        h.frame();
        EXPECT_EQ(t.manager->CurrentHelpToShowShownIndex, 1) << wrong;
        EXPECT_TRUE(t.hints[1]->activeSelf()) << wrong;
        EXPECT_NE(h.engine().find("TutorialUI"), nullptr) << wrong;
    }
}

// The reports go through the component that the buttons call, not straight to the manager.
TEST(TutorialManager, TheFourReportOperationsNameStepsZeroToThreeAndTheLastRemovesTheWidgetsAtOnce) {
    eng::testing::Harness h;
    Tutorial t = build(h, {0.0f, 0.0f, 0.0f, 0.0f});
    // With delays of zero, one frame is enough for the next hint to appear.
    h.frame();
    t.reports->DriveCarPressed();
    h.frame();
    t.reports->RacePressed();
    h.frame();
    EXPECT_EQ(t.manager->CurrentHelpToShowShownIndex, 2);
    // Step 2 is skipped: naming the last step finishes the tutorial whichever step is current.
    t.reports->ControlCarPressed();  // step 3 while step 2 is current
    EXPECT_TRUE(t.manager->finished());
    h.frame();
    EXPECT_EQ(h.engine().find("TutorialUI"), nullptr);
    t.reports->AllHelpDone();
    h.frame();
    // The reporting component is gone after AllHelpDone(), while the manager on the same object
    // remains and can still be asked.
    EXPECT_EQ(t.manager->object().get<game::TutorialCompleteTests>(), nullptr);
}

// With no steps there is no last step either, so a report for step 0 must not remove the widgets
// or read past the empty list.
TEST(TutorialManager, AnEmptyListShowsTheParentAndSchedulesNothing) {
    eng::testing::Harness h;
    Tutorial t = build(h, {});
    EXPECT_TRUE(t.parent->activeSelf());
    EXPECT_FALSE(t.manager->isInvoking());
    t.manager->TutorialHelpDidCompleted(0);
    h.frame();
    EXPECT_NE(h.engine().find("TutorialUI"), nullptr);
}
