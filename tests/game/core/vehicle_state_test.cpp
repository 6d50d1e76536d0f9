// Vehicle state and hazards: blinking, the spinning display, the
// vehicle-change trigger, the general contact handler and the gameplay back key.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/widgets/binding.hpp"
#include "frontend/exit_button_gameplay_handler.hpp"
#include "game/core/car_controller.hpp"
#include "game/core/collision_and_trigger_handler.hpp"
#include "game/core/game_play_scene_back_handler.hpp"
#include "game/core/vehicle_controller.hpp"
#include "gameplay_fixture.hpp"
#include "publisher/ad_initializer.hpp"

using fixture::runUntil;

namespace {

// Counts how often a bound callback runs, so a test can see whether a handler reacted.
class Counter : public eng::Behaviour<Counter> {
public:
    int hits = 0;
    void Hit() { ++hits; }
    // The binding finds the method by this text, so it has to match the name given to bind in the
    // contact test.
    static void declareOperations(eng::Operations<Counter>& ops) { ops.add("Hit", &Counter::Hit); }
};

// Points at objects inside the harness's scene, so it must not be used after that harness is gone.
struct Blinker {
    game::VehicleEffect* effect = nullptr;
    std::vector<eng::SceneObject*> parts;
    // One inactive part is enough to count the vehicle as hidden.
    bool visible() const {
        for (auto* p : parts) {
            if (!p->activeSelf()) return false;
        }
        return true;
    }
};

Blinker buildBlinker(eng::testing::Harness& h) {
    Blinker b;
    h.build([&](eng::Scene& s) {
        auto& car = s.create("Car");
        b.parts = {&s.create("Body", &car), &s.create("Glass", &car)};
        // The parts are handed over while the component is being added, so the list is filled
        // before the effect's first frame.
        b.effect = &car.add<game::VehicleEffect>([&](game::VehicleEffect& e) {
            e.Meshes = {b.parts[0], b.parts[1]};
        });
    });
    h.frame();
    return b;
}

// Times (since `from`) at which the parts were hidden, sampled every frame until `until`.
std::vector<double> hiddenTimes(eng::testing::Harness& h, const Blinker& b, double from, double until) {
    std::vector<double> out;
    // The small margin keeps rounding in the summed frame times from adding one more frame past
    // the end.
    while (h.clock().time() < until - 1e-9) {
        h.frame();
        if (!b.visible()) out.push_back(h.clock().time() - from);
    }
    return out;
}

}  // namespace

// The parts swap every 0.2 s. Stopping after 0.1 s comes before the first swap, so nothing was
// hidden; stopping after 0.3 s comes in the middle of the first hidden stretch.
TEST(VehicleEffect, StoppingEarlyNeverHidesTheVehicleAndALaterPeriodStartsByShowingIt) {
    struct Case {
        double stopAfter;
        bool everHidden;
    };
    for (const Case& c : {Case{0.1, false}, Case{0.3, true}}) {
        SCOPED_TRACE(testing::Message() << "stop after " << c.stopAfter << " s");
        eng::testing::Harness h;
        Blinker b = buildBlinker(h);
        const double t0 = h.clock().time();
        b.effect->StartBlinking();
        const std::vector<double> hidden = hiddenTimes(h, b, t0, t0 + c.stopAfter);
        // The stop has to show the parts at once, with no frame in between, even when it comes
        // while they are hidden.
        b.effect->StopBlinking();
        EXPECT_TRUE(b.visible());
        EXPECT_EQ(!hidden.empty(), c.everHidden);
        if (c.everHidden) {
            EXPECT_NEAR(hidden.front(), 0.2, 0.02) << "hidden from 0.2 s";
        }
        // A routine that outlived the stop would hide the parts again within these frames.
        h.frames(30);
        EXPECT_TRUE(b.visible());

        // The next period goes on from the kept value.
        const double t1 = h.clock().time();
        b.effect->StartBlinking();
        const std::vector<double> later = hiddenTimes(h, b, t1, t1 + 0.75);
        ASSERT_FALSE(later.empty());
        // The show-or-hide value survives a stop. After the 0.1 s case no swap has happened, so
        // the first swap of the new period hides the parts at 0.2 s. After the 0.3 s case the next
        // swap is one that shows them, which changes nothing at 0.2 s, and they are hidden only at
        // 0.4 s.
        const double firstHidden = c.everHidden ? 0.4 : 0.2;
        EXPECT_NEAR(later.front(), firstHidden, 0.02);
        b.effect->StopBlinking();
    }
}

TEST(VehicleEffect, PartsSwapEvery0Point2SecondsAndOneStopEndsTwoRoutines) {
    eng::testing::Harness h;
    Blinker b = buildBlinker(h);
    const double t0 = h.clock().time();
    b.effect->StartBlinking();
    // The swaps fall at 0.2, 0.4 and 0.6 s, so each sample lies in the middle of a stretch and a
    // frame of drift cannot change the result.
    const std::vector<std::pair<double, bool>> visibleAt{
        {0.1, true}, {0.3, false}, {0.5, true}, {0.7, false}};
    for (auto [at, visible] : visibleAt) {
        runUntil(h, t0 + at);
        EXPECT_EQ(b.visible(), visible) << "at " << at;
    }
    EXPECT_TRUE(h.log().has("Blink mesh"));
    EXPECT_TRUE(h.log().has("Value :false"));
    // Starts again while the first routine is still running. The single stop that follows must end
    // both, or the one left over would hide the parts during the next second.
    b.effect->StartBlinking();
    b.effect->StopBlinking();
    EXPECT_FALSE(b.effect->isRoutineRunning("BlinkMesh"));
    h.gameSeconds(1.0);
    EXPECT_TRUE(b.visible());
}

TEST(VehicleController, SpinsAbout50DegreesPerSecondAndResetsItsAngles) {
    eng::testing::Harness h;
    game::VehicleController* display = nullptr;
    auto paint = eng::Material::create("Paint", {0.8f, 0.1f, 0.1f, 1.0f});
    h.build([&](eng::Scene& s) {
        auto& car = s.create("ShowCar");
        car.setPosition({1.0f, 2.0f, 3.0f});
        car.setEulerAngles({0.0f, 30.0f, 0.0f});
        display =
            &car.add<game::VehicleController>([&](game::VehicleController& c) { c.CarMaterial = paint; });
    });
    h.frame();
    EXPECT_EQ(display->DefaultCarColor, paint->color());
    EXPECT_NEAR(display->CarPosition.y, 2.0f, 1e-5f);
    EXPECT_NEAR(display->CarRotation.y, 30.0f, 1e-3f);
    // The display has already begun to turn in the first frame, so the angle and the time are
    // taken together here and not from the 30 degrees set above.
    const float y0 = display->object().eulerAngles().y;
    const double t0 = h.clock().time();
    h.gameSeconds(1.0);
    // Wrapping keeps the difference right when the angle passes a full turn between the two
    // readings.
    const float turned = eng::wrapDegrees(display->object().eulerAngles().y - y0);
    // The elapsed time is read from the clock, since whole frames need not add up to exactly one
    // second.
    EXPECT_NEAR(turned, 50.0f * static_cast<float>(h.clock().time() - t0), 0.05f);

    display->ResetFun();
    // The reset goes to fixed angles and does not restore the rotation the car was placed with.
    const eng::Quat expected = eng::fromEuler({270.0f, 90.0f, 0.0f});
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(display->object().rotation(), expected)), 1.0f, 1e-5f);
}

TEST(CarController, ThePlayerEnteringShowsTheVehicleChangeEffect) {
    eng::testing::Harness h;
    game::CarController* trigger = nullptr;
    eng::SceneObject* rock = nullptr;
    fixture::Gameplay g =
        fixture::buildGameplay(h, {.levels = 1, .vehicles = 1}, [&](eng::Scene& s, fixture::Gameplay& g) {
            // Inside this callback g is the parameter, the gameplay still being built. The outer g
            // of the same name is assigned only after buildGameplay returns.
            trigger = &s.create("ChangeZone").add<game::CarController>([&](game::CarController& c) {
                c.gpController = g.controller;
            });
            rock = &s.create("Rock");
        });
    h.frame();
    ASSERT_FALSE(g.vehicleChange->activeSelf());
    // An object that is not the player's vehicle must leave the effect hidden.
    trigger->onTriggerEnter(*rock);
    EXPECT_FALSE(g.vehicleChange->activeSelf());
    trigger->onTriggerEnter(*g.vehicles[0]);
    EXPECT_TRUE(g.vehicleChange->activeSelf());
}

// After a reaction, contacts are ignored for 3 s. The contact at 0 s counts, the one at 1 s is too
// early, 3.5 s counts again, and 7 s is 3.5 s after that, which gives 1, 1, 2, 3. With the destroy
// flag the first reaction is also the last.
TEST(CollisionAndTriggerHandler, EachReactionFiresAtMostOncePer3SecondsOrOnceWithItsDestroyFlag) {
    struct Case {
        const char* what;
        bool collision;
        bool destroyAfter;
        std::vector<int> expectedHits;  // after contacts at 0 s, 1 s, 3.5 s and 7 s
    };
    const Case cases[] = {{"trigger", false, false, {1, 1, 2, 3}},
                          {"collision", true, false, {1, 1, 2, 3}},
                          {"trigger, destroyed after", false, true, {1, 1, 1, 1}},
                          {"collision, destroyed after", true, true, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::testing::Harness h;
        game::CollisionAndTriggerHandler* handler = nullptr;
        Counter* counter = nullptr;
        eng::SceneObject *car = nullptr, *other = nullptr;
        h.build([&](eng::Scene& s) {
            counter = &s.create("Counter").add<Counter>();
            car = &s.create("Car");
            car->setTag("PlayerCar");
            other = &s.create("Bus");
            // The tag differs from PlayerCar only in part, so a handler that matched loosely would
            // be caught.
            other->setTag("Player");
            handler = &s.create("Ramp").add<game::CollisionAndTriggerHandler>([&](auto& t) {
                // Only the kind of contact under test is switched on, and the callback is added to
                // that kind's list alone.
                t.isTriggerToBeCalled = !c.collision;
                t.isCollisionToBeCalled = c.collision;
                t.isDestroyAfterTrigger = c.destroyAfter;
                t.isDestroyAfterCollision = c.destroyAfter;
                (c.collision ? t.collisionCallBack : t.triggerCallBack)
                    .push_back(eng::ui::bind(*counter, "Hit"));
            });
        });
        h.frame();
        // The object is kept rather than the handler, because the handler may be destroyed during
        // the test while its object stays.
        eng::SceneObject& ramp = handler->object();
        const double t0 = h.clock().time();
        auto contact = [&](eng::SceneObject& with) {
            // The handlers are looked up again for each contact. Once the component has been
            // destroyed the loop finds none, and no stale pointer is called.
            for (auto* comp : ramp.getAll<game::CollisionAndTriggerHandler>()) {
                if (c.collision) {
                    comp->onCollisionEnter(with);
                } else {
                    comp->onTriggerEnter(with);
                }
            }
        };
        // This contact comes just before the first real one, so it also shows that an ignored
        // object does not start the 3 s wait.
        contact(*other);
        EXPECT_EQ(counter->hits, 0) << "the tag must be \"PlayerCar\"";
        const double at[] = {0.0, 1.0, 3.5, 7.0};
        for (int i = 0; i < 4; ++i) {
            runUntil(h, t0 + at[i]);
            contact(*car);
            EXPECT_EQ(counter->hits, c.expectedHits[i]) << "contact at " << at[i] << " s";
        }
        // The component's removal is checked after one more frame has passed.
        h.frame();
        EXPECT_EQ(ramp.get<game::CollisionAndTriggerHandler>() == nullptr, c.destroyAfter);
        EXPECT_NE(h.engine().find("Ramp"), nullptr) << "the object stays";
        // One log line belongs to each reaction, so ignored contacts must not log either.
        EXPECT_EQ(h.log().count(c.collision ? "Collision called" : "Trigger Called"), c.expectedHits[3]);
    }
}

TEST(GamePlaySceneBackHandler, TheBackKeyOpensAndClosesTheExitDialogue) {
    eng::testing::Harness h;
    eng::SceneObject* dialogueTemplate = nullptr;
    h.build([&](eng::Scene& s) {
        auto& canvas = s.create("Canvas");
        dialogueTemplate = &s.create("ExitDialogue", &canvas);
        dialogueTemplate->add<game::ExitButtonGameplayHandler>();
        // The template stays inactive in the scene. Each opening makes a copy under the same
        // canvas, found by the (Clone) ending of its name.
        dialogueTemplate->setActive(false);
        s.create("BackKey").add<game::GamePlaySceneBackHandler>(
            [&](game::GamePlaySceneBackHandler& b) { b.ExitDialogue = dialogueTemplate; });
    });
    // The banner flag is reached through static calls and not through this scene, so the test sets
    // it itself before the scene starts.
    game::AdInitializer::ShowBannerView();  // as the menus leave it
    h.frame();
    EXPECT_FALSE(game::AdInitializer::BannerShown()) << "the gameplay scene hides the banner";
    EXPECT_EQ(h.log().count("Trying To Show AdGameplayStart"), 1);

    h.tapKey(eng::Key::Back);
    h.frame();
    eng::SceneObject* open = h.engine().find("Canvas/ExitDialogue(Clone)");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(h.log().has("Instantiating Exit Dialogue"));
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.01f) << "the open dialogue slows the game";
    EXPECT_EQ(h.log().count("Trying To Show AdGameplayExitDialogue"), 1);

    h.tapKey(eng::Key::Back);
    h.frame();
    // The second press destroys the copy instead of hiding it, so the lookup finds nothing.
    EXPECT_EQ(h.engine().find("Canvas/ExitDialogue(Clone)"), nullptr);
    EXPECT_TRUE(h.log().has("Destroy Exit Dialogue"));
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
    // The key line is logged for the closing press as well as the opening one.
    EXPECT_EQ(h.log().count("Escape Button Pressed"), 2);

    // A dialogue closed by its own button counts as closed.
    h.tapKey(eng::Key::Back);
    h.frame();
    open = h.engine().find("Canvas/ExitDialogue(Clone)");
    ASSERT_NE(open, nullptr);
    // Here the dialogue goes away without the back handler taking part. The next press must notice
    // that and open a new one instead of trying to close the old.
    open->get<game::ExitButtonGameplayHandler>()->ExitGameplayNoPressed();
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
    h.tapKey(eng::Key::Back);
    h.frame();
    EXPECT_NE(h.engine().find("Canvas/ExitDialogue(Clone)"), nullptr);
    // One copy was made by each press that opened a dialogue: the first, the third and the fourth.
    EXPECT_EQ(h.log().count("Instantiating Exit Dialogue"), 3);
    EXPECT_FALSE(dialogueTemplate->isDestroyed());
    EXPECT_FALSE(dialogueTemplate->activeSelf()) << "the template itself stays hidden";
}
