// Rotating hints and objects, the blinking label and the timed switches.
#include <gtest/gtest.h>

#include <set>

#include "engine/testing/harness.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_group.hpp"
#include "ui/random_help.hpp"
#include "ui/timed_fades.hpp"

// An entry counts as unshown while its mark equals freeBit. pickUnshown returns an index and
// leaves the marking to the caller; once all entries are marked it flips freeBit, which makes them
// unshown again without touching the marks. With two entries, marks {false, false} become {true,
// true} after round one; round two then runs with freeBit true and turns them back to false.
TEST(RandomPick, EveryEntryShowsOnceARoundAndNoneFollowsItself) {
    // Starts at 2, since a lone entry cannot avoid following itself; that case is checked
    // separately at the end.
    for (int n : {2, 3, 5}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << n << " entries, seed " << seed);
            eng::Random random(seed);
            std::vector<bool> marks(static_cast<size_t>(n), false);
            bool freeBit = false;
            // No index equals -1, so the first pick is unrestricted.
            int current = -1;
            for (int round = 0; round < 4; ++round) {
                std::set<int> seen;
                for (int k = 0; k < n; ++k) {
                    const int i = game::pickUnshown(random, marks, freeBit, current);
                    // This check matters where two rounds meet: the set starts empty in a new
                    // round and would not notice the last entry of the old one coming up again.
                    ASSERT_NE(i, current);
                    ASSERT_TRUE(seen.insert(i).second) << "repeated within a round";
                    // freeBit has to be read after the call, because pickUnshown may have flipped
                    // it when the new round began.
                    marks[static_cast<size_t>(i)] = !freeBit;
                    current = i;
                }
            }
        }
    }
    eng::Random random;
    bool freeBit = false;
    // With one entry the rule against repeating gives way and 0 is returned although it is
    // current; with no entries the answer is -1.
    EXPECT_EQ(game::pickUnshown(random, {false}, freeBit, 0), 0);
    EXPECT_EQ(game::pickUnshown(random, {}, freeBit, -1), -1);
}

TEST(RandomHelp, ATipLineChangesEveryFiveSecondsThroughAFadeAndASingleTipStaysPut) {
    eng::testing::Harness h;
    game::RandomHelp* help = nullptr;
    game::RandomHelp* single = nullptr;
    eng::ui::WidgetGroup* singleGroup = nullptr;
    h.build([&](eng::Scene& s) {
        auto& o = s.create("Tip");
        o.add<eng::ui::Text>();
        o.add<eng::ui::WidgetGroup>();
        o.add<game::ZAV_UIFade>();
        help = &o.add<game::RandomHelp>([](auto& r) { r.texts = {"a", "b", "c"}; });
        auto& one = s.create("One");
        one.add<eng::ui::Text>();
        singleGroup = &one.add<eng::ui::WidgetGroup>();
        one.add<game::ZAV_UIFade>();
        single = &one.add<game::RandomHelp>([](auto& r) {
            r.texts = {"only"};
            r.DontAnimateIfSingleObject = true;
        });
    });
    h.frame();
    auto* text = help->object().get<eng::ui::Text>();
    // The first tip is picked at random, so the test remembers whatever came up instead of
    // expecting "a".
    const std::string first = text->text;
    EXPECT_FALSE(first.empty());
    // The change is due at 5 s, so at 5.5 s the fade-out is under way: the text is still the old
    // one, but alpha has dropped below 1.
    h.gameSeconds(5.5);
    EXPECT_EQ(text->text, first) << "the old tip fades out first";
    EXPECT_LT(help->object().get<eng::ui::WidgetGroup>()->alpha(), 1.0f);
    h.gameSeconds(1.0);
    EXPECT_NE(text->text, first);

    EXPECT_EQ(single->object().get<eng::ui::Text>()->text, "only");
    // With DontAnimateIfSingleObject set and a single text, no repeating call is scheduled, so
    // nothing can start a fade.
    EXPECT_FALSE(single->isInvoking());
    // Brings the total to 18.5 s, past three change times, so a fade of the lone tip would have
    // had several chances to occur.
    h.gameSeconds(12);
    EXPECT_FLOAT_EQ(singleGroup->alpha(), 1.0f);
}

TEST(RandomObjects, TwoObjectsTakeTurnsOneAtATime) {
    eng::testing::Harness h;
    std::vector<eng::SceneObject*> objects;
    h.build([&](eng::Scene& s) {
        auto& o = s.create("Pictures");
        o.add<eng::ui::WidgetGroup>();
        o.add<game::ZAV_UIFade>();
        auto& r = o.add<game::RandomObjects>();
        for (const char* name : {"A", "B"}) {
            objects.push_back(&s.create(name, &o));
            r.Objects.push_back(objects.back());
        }
    });
    h.frame();
    // Either object may come up first, so the test takes the starting one from the scene and flips
    // between index 0 and 1 from there.
    size_t shown = objects[0]->activeSelf() ? 0 : 1;
    // A change every 5 s; the next object comes 1.5 s after each.
    h.gameSeconds(0.6);
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_TRUE(objects[shown]->activeSelf());
        EXPECT_FALSE(objects[1 - shown]->activeSelf());
        // Swaps finish at 6.5, 11.5 and 16.5 s. The checks fall at about 0.6, 7.1, 12.1 and 17.1
        // s, which is 0.6 s after a swap and well clear of the gap in between.
        h.gameSeconds(turn == 0 ? 6.5 : 5.0);
        shown = 1 - shown;
    }
}

TEST(FadeInOutAdvanced, ThreeBlinksComeVisiblePlusFadeDurationApartThenTheLabelGoes) {
    eng::testing::Harness h;
    game::ZAV_UIFade* fade = nullptr;
    game::FadeInOutAdvanced* blink = nullptr;
    h.build([&](eng::Scene& s) {
        auto& o = s.create("Label");
        o.add<eng::ui::WidgetGroup>([](auto& g) { g.setAlpha(0.0f); });
        fade = &o.add<game::ZAV_UIFade>();
        blink = &o.add<game::FadeInOutAdvanced>([](auto& f) {
            f.StartDelay = 0.5f;
            f.VisibleDuration = 1.0f;
            f.FadeDuration = 0.5f;
            f.Count = 3;
            f.SelfDestructAfter = true;
        });
    });
    std::vector<double> fadeIns;
    bool wasIn = false;
    const double step = h.frameTime();
    // Fade-ins are due near 0.5, 2.0 and 3.5 s, and the last fade-out ends near 5 s, so a limit of
    // 6 s leaves room for the removal.
    for (double t = 0.0; t < 6.0 && fade; t += step) {
        h.frame();
        // Must come before fade is read: once the label is removed, the pointer no longer refers
        // to a living component.
        if (h.engine().find("Label") == nullptr) break;
        // TextIn stays true over many frames, so just its change from false to true is recorded as
        // a blink.
        if (fade->TextIn && !wasIn) fadeIns.push_back(h.clock().time());
        wasIn = fade->TextIn;
    }
    ASSERT_EQ(fadeIns.size(), 3u);
    // VisibleDuration 1.0 plus FadeDuration 0.5 gives 1.5 s. The tolerance covers start times
    // being sampled once a frame.
    EXPECT_NEAR(fadeIns[1] - fadeIns[0], 1.5, 0.05);
    EXPECT_NEAR(fadeIns[2] - fadeIns[1], 1.5, 0.05);
    EXPECT_EQ(h.engine().find("Label"), nullptr) << "removed after the last fade-out";
}

TEST(TimedSwitches, ObjectsSwitchOnAfterTheDelayAndOffWhenTheirOwnerAppears) {
    eng::testing::Harness h;
    eng::SceneObject *late = nullptr, *owner = nullptr, *victim = nullptr;
    h.build([&](eng::Scene& s) {
        late = &s.create("Late");
        late->setActive(false);
        s.create("Switch").add<game::EnableAfterDelay>([&](auto& e) {
            e.Objects = {late};
            e.Delay = 2.0f;
        });
        victim = &s.create("Victim");
        owner = &s.create("Owner");
        owner->add<game::DisableOnEnable>([&](auto& d) { d.ToDisable = {victim}; });
        // Switched off while the scene is still being built, so that the owner's first appearance
        // happens under the test's control and the victim is still on when it is checked.
        owner->setActive(false);
    });
    // The delay is 2 s: still off at 1.9 s, on by 2.1 s.
    h.gameSeconds(1.9);
    EXPECT_FALSE(late->activeSelf());
    h.gameSeconds(0.2);
    EXPECT_TRUE(late->activeSelf());

    EXPECT_TRUE(victim->activeSelf());
    owner->setActive(true);
    EXPECT_FALSE(victim->activeSelf());
    // The victim is switched back on and the owner taken off first, because a second appearance
    // needs a real change from off to on.
    victim->setActive(true);
    owner->setActive(false);
    owner->setActive(true);
    EXPECT_FALSE(victim->activeSelf()) << "every appearance switches it off";
}
