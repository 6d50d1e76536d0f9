// The gameplay scene draws every level but gives the physics world only the
// level in play: the others' ground, road and triggers are not there to be
// hit, until a switch to another level brings that one in.
#include <gtest/gtest.h>

#include <string>

#include "common/base/saved_keys.hpp"
#include "content/register_scenes.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/game_play_controller.hpp"

namespace {

// What a ray straight down from 10 m above the marker `name` of level
// `level` (Start, CH1_) hits: the path of the object, or "" for nothing.
std::string below(eng::testing::Harness& h, int level, const std::string& name, bool triggers = false) {
    const std::string n = std::to_string(level);
    const std::string marker = "Level" + n + "/" + name + (name == "Start" ? n : "_" + n);
    eng::SceneObject* at = h.engine().activeScene()->findPath(marker);
    if (!at) return "no " + marker;
    eng::RaycastHit hit;
    if (!eng::PhysicsWorld::of(h.engine())
             .raycast(at->position() + eng::Vec3(0, 10, 0), {0, -1, 0}, 40.0f, &hit, triggers))
        return "";
    return hit.object ? hit.object->path() : "?";
}

TEST(LevelsInPlay, OnlyTheSelectedLevelIsSolidAndASwitchInPlaceBringsTheNextOne) {
    eng::testing::Harness h;
    registerScenes(h.engine().scenes());
    h.store().setInt(game::keys::UnlockedLevelsCount, 3);
    h.store().setInt(game::keys::SelectedLevel, 1);
    h.engine().scenes().load("Gameplay");
    h.frames(2);
    auto* gp = h.engine().findObjectOfType<game::GamePlayController>();
    ASSERT_NE(gp, nullptr);
    // Every level is drawn...
    for (int level : {0, 1, 2}) {
        EXPECT_NE(h.engine().find("Level" + std::to_string(level) + "/Road1"), nullptr) << level;
    }
    // ... and only the selected one collides: its road is in the level's group.
    EXPECT_EQ(below(h, 1, "Start").rfind("Car", 0), 0u) << below(h, 1, "Start");
    EXPECT_EQ(below(h, 1, "CH1").rfind("CheckPoints1/Solids/Road", 0), 0u) << below(h, 1, "CH1");
    // Not even their triggers (the checkpoint marker stands over CH1).
    EXPECT_EQ(below(h, 1, "CH1", true), "CheckPoints1/CheckPointMarker");
    for (int other : {0, 2}) {
        EXPECT_EQ(below(h, other, "Start", true), "") << other;
        EXPECT_EQ(below(h, other, "CH1", true), "") << other;
    }

    h.store().setInt(game::keys::SelectedLevel, 2);
    gp->call("NewLevel");
    h.frames(2);
    EXPECT_EQ(below(h, 2, "Start").rfind("CheckPoints2/Solids/Road", 0), 0u) << below(h, 2, "Start");
    EXPECT_EQ(below(h, 2, "CH1", true), "CheckPoints2/CheckPointMarker");
    EXPECT_EQ(below(h, 1, "CH1", true), "");
}

}  // namespace
