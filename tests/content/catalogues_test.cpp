// The gameplay scene is built from the catalogues: as many levels as the
// level data's index lists, in its order, and one vehicle per entry of the
// vehicle table; the publisher's own level count is checked at start.
#include "content/catalogues.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "common/catalogue/level_catalogue.hpp"
#include "common/catalogue/vehicle_table.hpp"
#include "content/autopilot/autopilot.hpp"
#include "content/install_services.hpp"
#include "content/levels/level_data.hpp"
#include "content/scenes/gameplay/gameplay_scene.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/car_camera_settings.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "game/core/game_play_controller.hpp"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped assets folder whose level index lists `levels`.
struct Assets {
    // The process id keeps test processes that run at the same time apart, and the counter keeps
    // several copies within one process apart, so no two share a folder.
    fs::path root =
        fs::temp_directory_path() / fmt::format("offroad-catalogues-{}-{}", ::getpid(), counter++);
    // Members initialise in declaration order, so `root` has to stay declared above this one.
    fs::path assets = root / "assets";
    explicit Assets(const std::vector<std::string>& levels) {
        // The recursive copy creates `assets` itself but not its parent, so `root` must exist
        // first.
        fs::create_directories(root);
        fs::copy(fs::path(OFFROAD_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        std::string list;
        // The first name gets only an opening quote and later ones a comma too, so two names give
        // "a", "b" and an empty list gives an empty array. Names are not escaped, so they must
        // hold no quote or backslash.
        for (const auto& l : levels) list += (list.empty() ? "\"" : ", \"") + l + "\"";
        // Only the index is rewritten; the level files stay as copied, so a listed name can lack
        // its file. The temporary stream closes at the end of the statement, which puts the text
        // on disk before anything loads it.
        std::ofstream(assets / "levels" / "levels.json", std::ios::binary | std::ios::trunc)
            << "{\"levels\": [" + list + "]}\n";
    }
    ~Assets() {
        std::error_code ec;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        fs::remove_all(root, ec);
    }
    // Sets the publisher gameplay settings record's own level count.
    void setPublishedLevels(int n) const {
        const fs::path record = assets / "settings" / "GameplaySettings.json";
        std::stringstream ss;
        ss << std::ifstream(record).rdbuf();
        std::string text = ss.str();
        // The key must be in the record with another field after it: the replacement runs from the
        // key up to the next comma, which stays. Without the key, `replace` throws
        // std::out_of_range.
        const std::size_t at = text.find("\"TotalLevels\":");
        const std::size_t end = text.find(',', at);
        text.replace(at, end - at, fmt::format("\"TotalLevels\": {}", n));
        std::ofstream(record, std::ios::binary | std::ios::trunc) << text;
    }
    eng::testing::HarnessOptions options() const {
        eng::testing::HarnessOptions o;
        o.shippedDataPath = assets;
        return o;
    }
    static inline int counter = 0;
};

// Builds the gameplay scene in one go; its components wake, none has started.
game::GamePlayController* buildGameplay(eng::testing::Harness& h) {
    h.build(
        [](eng::Scene& s) {
            for (const eng::SceneStep& step : content::gameplaySceneSteps()) step(s);
        },
        "Gameplay");
    return h.engine().findObjectOfType<game::GamePlayController>();
}

int warnings(const eng::log::LogCapture& log) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.level == eng::log::Level::Warning;
    return n;
}

}  // namespace

// The listed order differs from the order of the file names, so a scene built from sorted names
// would fail here.
TEST(GameplayCatalogues, AThreeLevelIndexBuildsAThreeLevelSceneInItsOrder) {
    const Assets data({"level_07.json", "level_00.json", "level_01.json"});
    eng::testing::Harness h(data.options());
    // Saved before the build and beyond the three levels, so that the controller has to bring 9
    // down to 2, the last index.
    h.store().setInt("SelectedLevel", 9);
    game::GamePlayController* gp = buildGameplay(h);
    ASSERT_NE(gp, nullptr);
    EXPECT_EQ(gp->Levels.size(), 3u);
    EXPECT_EQ(gp->CheckPoints.size(), 3u);
    EXPECT_EQ(h.store().getInt("TotalLevels"), 3) << "the controller saves the data's count";
    EXPECT_EQ(h.store().getInt("SelectedLevel"), 2) << "the saved level is kept within the three";
    EXPECT_EQ(h.engine().find("Level3"), nullptr);
    EXPECT_EQ(h.engine().findObjectOfType<content::Autopilot>()->routes.size(), 3u);
    // Level i is the i-th listed file: 76, 49 and 52 route points make the
    // last road pieces 74, 47 and 50.
    const int lastRoad[] = {74, 47, 50};
    // Finding the last piece and missing the next one pins the exact length: Level0, from
    // level_07.json, must have Road74 and no Road75.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(h.engine().find(fmt::format("Level{}/Road{}", i, lastRoad[i])), nullptr);
        EXPECT_EQ(h.engine().find(fmt::format("Level{}/Road{}", i, lastRoad[i] + 1)), nullptr);
    }

    // It plays: the car starts at the selected (last) level's start.
    h.frame();
    // Checked only after a frame has run, because the build alone wakes the components without
    // starting them.
    ASSERT_TRUE(gp->CurrentVehicle);
    const eng::Vec3 at = gp->CurrentVehicle->position();
    const eng::Vec3 start = gp->Levels[2].StartingPosition->position();
    EXPECT_NEAR(glm::length(at - start), 0.0f, 0.5f);
}

TEST(GameplayCatalogues, EveryVehicleOfTheTableBecomesAVehicleOfTheSceneInOrder) {
    eng::testing::Harness h;
    game::GamePlayController* gp = buildGameplay(h);
    ASSERT_NE(gp, nullptr);
    const auto table = game::vehicleTable();
    // Fatal on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(gp->Vehicles.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const game::VehicleEntry& v = table[i];
        SCOPED_TRACE(v.name);
        eng::SceneObject* vehicle = gp->Vehicles[i].get();
        ASSERT_NE(vehicle, nullptr);
        EXPECT_EQ(vehicle->tag(), "Player");
        EXPECT_FLOAT_EQ(vehicle->get<eng::RigidBody>()->mass, v.handling.mass);
        EXPECT_FLOAT_EQ(vehicle->get<eng::CarCameraSettings>()->distance, v.camera.distance);
        if (v.kind == game::VehicleKind::Bicycle) {
            // The number is the entry's position in the whole table, not a count within its kind;
            // the names of cars and motorbikes follow the same rule.
            EXPECT_EQ(vehicle->name(), fmt::format("Bicycle{}_{}", i, v.name));
            ASSERT_NE(vehicle->get<eng::bike::BicycleController>(), nullptr);
            EXPECT_FLOAT_EQ(vehicle->get<eng::bike::BicycleController>()->maxSpeed, v.handling.maxSpeed);
            EXPECT_FLOAT_EQ(vehicle->get<eng::bike::BicycleController>()->frontWheel.radius,
                            v.look.wheelRadius);
            // The remaining checks read the car controller, which cars and motorbikes share.
            continue;
        }
        const bool motorbike = v.kind == game::VehicleKind::Motorbike;
        EXPECT_EQ(vehicle->name(), fmt::format("{}{}_{}", motorbike ? "Motorbike" : "Car", i, v.name));
        EXPECT_FLOAT_EQ(vehicle->get<eng::CarPhysicsController>()->engineTorque, v.handling.engineTorque);
        EXPECT_FLOAT_EQ(vehicle->get<eng::CarPhysicsController>()->maxSpeed, v.handling.maxSpeed);
        EXPECT_FLOAT_EQ(vehicle->get<eng::CarCameraSettings>()->distance, v.camera.distance);
        EXPECT_FLOAT_EQ(vehicle->get<eng::CarCameraSettings>()->height, v.camera.height);
        const auto& wheels = vehicle->get<eng::CarPhysicsController>()->wheels;
        // Fatal, so that `wheels[0]` below is never read from an empty list.
        ASSERT_EQ(wheels.size(), motorbike ? 2u : 4u);
        EXPECT_FLOAT_EQ(wheels[0].radius, v.look.wheelRadius);
    }
}

TEST(GameplayCatalogues, ALevelTheIndexListsButTheFolderLacksIsNamed) {
    const Assets data({"level_00.json", "level_77.json"});
    try {
        content::loadLevels(data.assets / "levels");
        // Reached only if the load returns normally; an exception of another type passes the
        // handler and fails the test as well.
        ADD_FAILURE() << "a missing level was not refused";
    } catch (const content::LevelDataError& e) {
        // The first listed file exists, so the message has to name the second, with its full path
        // and the system's own error text.
        EXPECT_EQ(std::string(e.what()), (data.assets / "levels" / "level_77.json").string() +
                                             ": cannot be read (No such file or directory)");
    }
}

TEST(GameplayCatalogues, APublisherLevelCountThatDisagreesWithTheDataIsNamedOnceAtStart) {
    {
        // The shipped data agree: a new level is listed in the record too.
        eng::testing::HarnessOptions options;
        options.installServices = content::installServices;
        eng::testing::Harness h(options);
        // With no warnings from the shipped data, the single one counted below can be put down to
        // the changed record.
        EXPECT_EQ(warnings(h.log()), 0);
    }
    const Assets data({"level_00.json", "level_01.json", "level_02.json"});
    // The record is changed before the harness is created, because the check happens at start.
    data.setPublishedLevels(12);
    eng::testing::HarnessOptions options = data.options();
    options.installServices = content::installServices;
    eng::testing::Harness h(options);
    // Several frames pass so that a warning repeated each frame would push the count above one.
    h.frames(3);
    EXPECT_EQ(warnings(h.log()), 1);
    EXPECT_TRUE(
        h.log().has(fmt::format("The publisher gameplay settings count 12 levels, the level data 3 ({}): "
                                "playing the 3 of the level data",
                                (data.assets / "levels" / "levels.json").string())));
    // The level data win over the record: the count in use is 3, not 12.
    EXPECT_EQ(game::levelCount(h.engine()), 3);
}
