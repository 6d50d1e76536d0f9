// The camera views in the real gameplay scene, driven through the
// automation driver: the view key and button switch to the first-person
// view with its rear-view mirror and back, and the tunnel of level 7 (an
// inner camera zone inside a wider third-person zone) switches the view
// while the autopilot drives through it and back when it comes out.
#include <gtest/gtest.h>

#include <string>

#include "content/register_scenes.hpp"
#include "engine/core/engine.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "tests/support/driven_game.hpp"

namespace {

class CameraViews : public testsupport::DrivenGame {
protected:
    CameraViews() { openFirstScene(); }

    int view() {
        auto* camera = h.engine().findObjectOfType<eng::CarFollowCamera>();
        return camera ? camera->cameraSwitchView : -1;
    }
};

TEST_F(CameraViews, TheKeyAndTheButtonSwitchToFirstPersonWithTheMirrorAndBack) {
    startLevel(0);
    EXPECT_EQ(view(), 0);
    run("expect active HUD/RearViewMirror = false");
    run("expect active FollowCamObject/RearViewCamera = false");
    run("key C");
    ASSERT_TRUE(run("until active HUD/RearViewMirror = true 1"));
    EXPECT_EQ(view(), 1);
    run("expect active FollowCamObject/RearViewCamera = true");
    run("key C");
    ASSERT_TRUE(run("until active HUD/RearViewMirror = false 1"));
    EXPECT_EQ(view(), 0);
    run("click HUD/CameraButton");
    ASSERT_TRUE(run("until active HUD/RearViewMirror = true 1"));
    run("click HUD/CameraButton");
    ASSERT_TRUE(run("until active HUD/RearViewMirror = false 1"));
    run("expect active FollowCamObject/RearViewCamera = false");
}

TEST_F(CameraViews, TheTunnelZoneSwitchesToFirstPersonAndBack) {
    startLevel(14);
    ASSERT_TRUE(run("expect active HUD/RearViewMirror = false"));
    run("autopilot on");
    // The wider third-person zone around the tunnel, then the tunnel itself.
    ASSERT_TRUE(run("until log Trigger Enter 120"));
    EXPECT_EQ(view(), 0);
    ASSERT_TRUE(run("until active HUD/RearViewMirror = true 20")) << "the tunnel shows the first-person view";
    EXPECT_EQ(view(), 1);
    // Out of the tunnel the first-person view stays until the wider zone ends.
    ASSERT_TRUE(run("until log Trigger Exit 30"));
    EXPECT_EQ(view(), 1);
    ASSERT_TRUE(run("until active HUD/RearViewMirror = false 20")) << "the third-person view comes back";
    run("expect log Trigger Exit");
    EXPECT_EQ(view(), 0);
}

}  // namespace
