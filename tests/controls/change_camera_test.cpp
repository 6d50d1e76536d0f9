// Camera zones on a small scene: what entering and leaving each kind of
// zone does to the follow camera, the glide of distance and height, and
// what other objects passing through change (nothing).
#include "controls/change_camera.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_camera_settings.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "game/core/game_play_controller.hpp"

namespace {

using controls::ChangeCamera;

struct ZoneScene {
    eng::testing::Harness h;
    eng::CarFollowCamera* camera = nullptr;
    eng::SceneObject* car = nullptr;
    eng::SceneObject* rock = nullptr;

    ZoneScene() {
        h.build([&](eng::Scene& s) {
            eng::SceneObject& follow = s.create("FollowCamObject");
            camera = &follow.add<eng::CarFollowCamera>();
            car = &s.create("Car");
            car->setTag("Player");
            car->add<eng::CarCameraSettings>([](eng::CarCameraSettings& c) {
                c.distance = 7.5f;
                c.height = 3.2f;
            });
            rock = &s.create("Rock");
            // The controller only holds the references here: it does not run.
            auto& gp = s.create("GameController").add<game::GamePlayController>();
            gp.setEnabled(false);
            gp.FollowCamObject = &follow;
            gp.CurrentVehicle = car;
        });
        camera->setTarget(car);
        h.frame();
    }

    ChangeCamera& zone(const std::string& name, bool inner, float distance = 12.0f, float height = 5.0f,
                       float fov = 68.0f) {
        // Added to the running scene: the zone finds the controller itself.
        return h.engine().activeScene()->create(name).add<ChangeCamera>([&](ChangeCamera& c) {
            c.isInnerCamera = inner;
            c.distance = distance;
            c.height = height;
            c.FieldOfView = fov;
        });
    }

    int logged(const std::string& text) {
        const auto lines = h.log().lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == text; }));
    }
};

TEST(ChangeCamera, EnteringAndLeavingSelectTheViewAndTheFieldOfView) {
    struct Case {
        const char* what;
        bool inner;
        bool enter;
        int view;
        float minimumFov;
        bool glides;
    };
    const Case cases[] = {
        {"enter inner", true, true, 1, 60.0f, false},
        {"leave inner keeps first person", true, false, 1, 60.0f, false},
        {"enter other", false, true, 0, 68.0f, true},
        {"leave other", false, false, 0, 50.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZoneScene z;
        ChangeCamera& zone = z.zone("Zone", c.inner);
        // From the other view, so that every case shows a switch or a keep.
        z.camera->cameraSwitchView = c.view == 1 ? 0 : 1;
        if (c.inner && !c.enter) z.camera->cameraSwitchView = 1;
        if (c.enter) {
            zone.onTriggerEnter(*z.car);
        } else {
            zone.onTriggerExit(*z.car);
        }
        EXPECT_EQ(z.camera->cameraSwitchView, c.view);
        EXPECT_FLOAT_EQ(z.camera->minimumFieldOfView, c.minimumFov);
        EXPECT_EQ(zone.gliding(), c.glides);
        EXPECT_EQ(z.logged(c.enter ? "Trigger Enter" : "Trigger Exit"), 1);
    }
}

TEST(ChangeCamera, DistanceAndHeightGlideThereAndBackAndTheGlideEnds) {
    ZoneScene z;
    ChangeCamera& zone = z.zone("Zone", false, 12.0f, 5.0f);
    zone.onTriggerEnter(*z.car);
    z.h.frame();
    // One frame of 1/60 s closes a sixth of the gap.
    EXPECT_NEAR(z.camera->distance, 7.5f + 4.5f / 6.0f, 1e-4f);
    EXPECT_NEAR(z.camera->height, 3.2f + 1.8f / 6.0f, 1e-4f);
    z.h.frames(120);
    EXPECT_FALSE(zone.gliding());
    EXPECT_FLOAT_EQ(z.camera->distance, 12.0f);
    EXPECT_FLOAT_EQ(z.camera->height, 5.0f);

    // Leaving glides back to the vehicle's own settings, also with the
    // vehicle gone from the zone.
    zone.onTriggerExit(*z.car);
    z.h.frames(120);
    EXPECT_FALSE(zone.gliding());
    EXPECT_FLOAT_EQ(z.camera->distance, 7.5f);
    EXPECT_FLOAT_EQ(z.camera->height, 3.2f);
    EXPECT_FLOAT_EQ(z.camera->minimumFieldOfView, 50.0f);

    // A zone that changes only the height still glides the height all the way.
    ChangeCamera& high = z.zone("High", false, 7.5f, 9.0f);
    high.onTriggerEnter(*z.car);
    z.h.frames(120);
    EXPECT_FLOAT_EQ(z.camera->height, 9.0f);
}

TEST(ChangeCamera, AFrameOfATenthOfASecondOrMoreLandsAtOnce) {
    for (double dt : {0.1, 0.25}) {
        SCOPED_TRACE(dt);
        ZoneScene z;
        ChangeCamera& zone = z.zone("Zone", false, 12.0f, 5.0f);
        zone.onTriggerEnter(*z.car);
        z.h.setFrameTime(dt);
        z.h.frame();
        EXPECT_FLOAT_EQ(z.camera->distance, 12.0f);
        EXPECT_FLOAT_EQ(z.camera->height, 5.0f);
        EXPECT_FALSE(zone.gliding());
    }
}

TEST(ChangeCamera, TheLatestZoneDecidesWhereTheCameraGoes) {
    ZoneScene z;
    ChangeCamera& first = z.zone("First", false, 12.0f, 5.0f);
    ChangeCamera& second = z.zone("Second", false, 4.0f, 2.0f, 55.0f);
    first.onTriggerEnter(*z.car);
    z.h.frames(3);
    // Leaving the first and entering the second before the glide ended.
    first.onTriggerExit(*z.car);
    second.onTriggerEnter(*z.car);
    EXPECT_FALSE(first.gliding());
    EXPECT_TRUE(second.gliding());
    z.h.frames(120);
    EXPECT_FLOAT_EQ(z.camera->distance, 4.0f);
    EXPECT_FLOAT_EQ(z.camera->height, 2.0f);
    EXPECT_FLOAT_EQ(z.camera->minimumFieldOfView, 55.0f);
}

TEST(ChangeCamera, OtherObjectsChangeNothingAndLogNothing) {
    for (bool inner : {true, false}) {
        SCOPED_TRACE(inner);
        ZoneScene z;
        ChangeCamera& zone = z.zone("Zone", inner);
        z.rock->setTag("Untagged");
        zone.onTriggerEnter(*z.rock);
        zone.onTriggerExit(*z.rock);
        z.h.frames(5);
        EXPECT_EQ(z.camera->cameraSwitchView, 0);
        EXPECT_FLOAT_EQ(z.camera->distance, 7.5f);
        EXPECT_FLOAT_EQ(z.camera->minimumFieldOfView, 60.0f);
        EXPECT_FALSE(zone.gliding());
        EXPECT_EQ(z.logged("Trigger Enter") + z.logged("Trigger Exit"), 0);
    }
}

}  // namespace
