/*
 * Builds a complete gameplay scene in code and hands back pointers to its parts, so that tests can
 * drive the controller and look at the results. buildGameplay first provides the level catalogue
 * and the scenes that can be opened, then creates the objects, and wires the controller last
 * because it refers to nearly all of them. Levels and vehicles are addressed by index, and the
 * position helpers compute from the same index where each level's start and respawn point stand.
 * Tests can add content through a callback that runs once everything is wired, and can advance the
 * game clock to a given time.
 */
#pragma once
// A small gameplay scene built in code: a controller with its levels,
// checkpoint groups, vehicles, follow camera, screens, sound and labels,
// and the scenes a restart or home button opens.
#include <functional>
#include <string>
#include <vector>

#include "common/catalogue/level_catalogue.hpp"
#include "engine/core/animator.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/image_effects.hpp"
#include "engine/testing/harness.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "engine/widgets/selectable.hpp"  // completes the widgets' button references
#include "engine/widgets/text.hpp"
#include "frontend/sound_controller.hpp"
#include "frontend/zelk_in_game_loading.hpp"
#include "game/core/game_play_controller.hpp"
#include "game/core/gameplay_screens_handler.hpp"
#include "game/core/position_handler.hpp"
#include "game/core/vehicle_effect.hpp"
#include "world/effects_controller.hpp"

namespace fixture {

// Meant for designated initialisers, as in {.levels = 20, .vehicles = 1}; C++ requires the names
// in the order declared here, so moving a field can break callers.
struct Options {
    int levels = 3;
    int vehicles = 4;
    bool cars = false;  // give every vehicle the car package's controller
    bool giveCard = false;
    bool bodies = false;  // give every vehicle a rigid body and a box collider
};

// Declared ahead because Extra takes a Gameplay by reference before the struct is defined.
struct Gameplay;
// Adds scene content after the fixture's own objects (trigger volumes ...).
using Extra = std::function<void(eng::Scene&, Gameplay&)>;

// Plain pointers into the scene that was built: nothing here owns them, so they must not be used
// once that scene is gone.
struct Gameplay {
    game::GamePlayController* controller = nullptr;
    game::GameplayScreensHandler* screens = nullptr;
    game::EffectsController* effects = nullptr;
    game::SoundController* sound = nullptr;
    eng::CarFollowCamera* camera = nullptr;
    eng::GrayscaleEffect* grey = nullptr;
    eng::BlurEffect* blur = nullptr;
    eng::Animator* gameOverAnimator = nullptr;
    eng::ui::Text* gems = nullptr;
    // `vehicles` is indexed by vehicle and the other three by level, so starts[i], respawns[i] and
    // groups[i] belong together.
    std::vector<eng::SceneObject*> vehicles, starts, respawns, groups;
    // markers[i] sits on a child of groups[i].
    std::vector<game::PositionHandler*> markers;
    eng::SceneObject *levelFailed = nullptr, *bikeCrashed = nullptr, *timesUp = nullptr, *outOfFuel = nullptr,
                     *warning = nullptr, *gameOverEffect = nullptr, *vehicleChange = nullptr,
                     *blackOut = nullptr, *gameOverController = nullptr, *headLights = nullptr,
                     *pause = nullptr, *complete = nullptr, *fail = nullptr, *card = nullptr;

    // The index is not checked, so it must be below the number of vehicles asked for in Options.
    game::VehicleEffect* effectOf(int vehicle) const { return vehicles[vehicle]->get<game::VehicleEffect>(); }
    // The routine is looked up by name, so renaming it in VehicleEffect would make this report
    // false without a compile error.
    bool blinking(int vehicle) const { return effectOf(vehicle)->isRoutineRunning("BlinkMesh"); }
    // All visible parts of the vehicle shown.
    bool fullyVisible(int vehicle) const {
        // Checks the direct children by their own active flag. Switching off the vehicle object
        // itself therefore does not change the answer, and a vehicle without children counts as
        // visible.
        for (eng::SceneObject* part : vehicles[vehicle]->children()) {
            if (!part->activeSelf()) return false;
        }
        return true;
    }
};

// Starts are 100 units apart along x, so each level has its own: level 2 starts at (200, 2, 10).
inline eng::Vec3 startPosition(int level) {
    return {100.0f * level, 2.0f, 10.0f};
}
// Level 2 faces 25 degrees. Even level 0 gets 5 and not 0, so a rotation that was never applied
// shows up.
inline eng::Vec3 startAngles(int level) {
    return {0.0f, 10.0f * level + 5.0f, 0.0f};
}
// Halfway in x between this level's start and the next, and higher up, so it cannot be mistaken
// for either: level 2 gives (250, 7, 30).
inline eng::Vec3 respawnPosition(int level) {
    return {100.0f * level + 50.0f, 7.0f, 30.0f};
}
// The same for every level; `level` is unused. It never equals a start angle, since 10 × level + 5
// is never 90.
inline eng::Vec3 respawnAngles(int level) {
    return {0.0f, 90.0f, 0.0f};
}

// The scenes the screens open: the loading scene (instant opener), the
// gameplay scene and the main menu, each an empty marker.
inline void registerFlowScenes(eng::Engine& e) {
    e.scenes().add("ZELKInGameLoadingAnimated",
                   [](eng::Scene& s) { s.create("Loading").add<game::ZELKInGameLoading>(); });
    e.scenes().add("Gameplay", [](eng::Scene& s) { s.create("GameplayMarker"); });
    e.scenes().add("MainMenu", [](eng::Scene& s) { s.create("MainMenuMarker"); });
}

// The game these scenes stand for has 20 levels, however many of them a
// test lays out, whatever the shipped level data holds.
inline void useTwentyLevels(eng::Engine& engine) {
    // A catalogue that is already registered is kept, so a test can supply its own before
    // building.
    if (engine.service<game::LevelCatalogue>()) return;
    // Lists file names only, level_0.json to level_19.json; none of them is opened here.
    game::LevelIndex index{"levels", {}};
    for (int i = 0; i < 20; ++i) index.files.push_back("level_" + std::to_string(i) + ".json");
    engine.addService<game::LevelCatalogue>(std::move(index));
}

inline Gameplay buildGameplay(eng::testing::Harness& h, const Options& o = {}, const Extra& extra = {}) {
    useTwentyLevels(h.engine());
    registerFlowScenes(h.engine());
    // Filled by reference inside the build callback and returned by value afterwards; the pointers
    // stay the same in the copy.
    Gameplay g;
    h.build([&](eng::Scene& s) {
        // Creates an object that starts inactive, for screens and effects that gameplay code is
        // expected to show.
        auto hidden = [&](const std::string& name, eng::SceneObject* parent = nullptr) {
            eng::SceneObject& obj = s.create(name, parent);
            obj.setActive(false);
            return &obj;
        };
        auto& cam = s.create("FollowCam");
        cam.add<eng::Camera>();
        g.camera = &cam.add<eng::CarFollowCamera>();
        // Both effects start disabled, so one found enabled was switched on during the test.
        g.grey = &s.create("Grey", &cam).add<eng::GrayscaleEffect>([](auto& e) { e.setEnabled(false); });
        g.blur = &s.create("Blur", &cam).add<eng::BlurEffect>([](auto& e) { e.setEnabled(false); });

        for (int i = 0; i < o.levels; ++i) {
            auto& start = s.create("Start" + std::to_string(i));
            start.setPosition(startPosition(i));
            start.setEulerAngles(startAngles(i));
            g.starts.push_back(&start);
            auto& respawn = s.create("Respawn" + std::to_string(i));
            respawn.setPosition(respawnPosition(i));
            respawn.setEulerAngles(respawnAngles(i));
            g.respawns.push_back(&respawn);
            auto& group = s.create("CheckPoints" + std::to_string(i));
            g.groups.push_back(&group);
            g.markers.push_back(&s.create("Marker" + std::to_string(i), &group).add<game::PositionHandler>());
        }
        for (int i = 0; i < o.vehicles; ++i) {
            auto& v = s.create("Vehicle" + std::to_string(i));
            v.setTag("Player");
            // Vehicles are parked 20 units apart at z = -50, away from every start at z = 10, so a
            // vehicle that was moved to its level can be told from one left where it was.
            v.setPosition({-20.0f * i, 0.0f, -50.0f});
            auto& body = s.create("Body", &v);
            auto& wheels = s.create("Wheels", &v);
            // The same two children that fullyVisible inspects, so a blink that hides a mesh is
            // seen there.
            v.add<game::VehicleEffect>([&](game::VehicleEffect& e) { e.Meshes = {&body, &wheels}; });
            if (o.cars) v.add<eng::CarPhysicsController>();
            if (o.bodies) {
                v.add<eng::RigidBody>([](eng::RigidBody& b) { b.mass = 1000.0f; });
                v.add<eng::BoxCollider>([](eng::BoxCollider& c) { c.size = {2.0f, 1.0f, 4.0f}; });
            }
            g.vehicles.push_back(&v);
        }

        g.levelFailed = &s.create("LevelFailedScreen");  // shown in the scene, hidden at start
        g.bikeCrashed = &s.create("BikeCrashedScreen");
        g.timesUp = hidden("TimesUpScreen");
        g.outOfFuel = hidden("OutOfFuelScreen");
        g.warning = hidden("Warning");
        g.gameOverEffect = hidden("GameOverEffect");
        // The animator belongs to an inactive object and is handed out separately so tests can
        // query it directly.
        g.gameOverAnimator = &g.gameOverEffect->add<eng::Animator>();
        g.vehicleChange = &s.create("VehicleChangeEffect");
        g.blackOut = hidden("BlackOut");
        g.gameOverController = &s.create("GameOverController");
        g.headLights = &s.create("HeadLightsButton");
        s.create("Icon", g.headLights);
        hidden("HighBeamIndicator", g.headLights);

        // The screens are active in the scene and found by name at start.
        g.pause = &s.create("PauseScreen");
        g.complete = &s.create("GameCompleteScreen");
        g.fail = &s.create("GameFailScreen");
        g.card = hidden("RandomCardScreen");
        g.screens =
            &s.create("Screens").add<game::GameplayScreensHandler>([&](game::GameplayScreensHandler& h) {
                h.RandomCardScreen = g.card;
                h.GiveCardOnLevelComplete = o.giveCard;
            });

        g.sound = &s.create("Sound").add<game::SoundController>([](auto& c) { c.ButtonClip = "button"; });
        g.effects = &s.create("Effects").add<game::EffectsController>();
        g.gems = &s.create("GemsCount").add<eng::ui::Text>();

        // Comes after every object it refers to, since the callback copies their pointers and a
        // later one would still be null.
        g.controller = &s.create("GamePlay").add<game::GamePlayController>([&](game::GamePlayController& c) {
            for (int i = 0; i < o.levels; ++i) {
                game::LevelInfo info;
                // Levels and CheckPoints are filled in the same pass, so one index selects the
                // start, the respawn point, the marker and the checkpoint group of a level.
                info.StartingPosition = g.starts[i];
                info.CH2 = g.respawns[i];
                info.Checker = g.markers[i];
                c.Levels.push_back(info);
                c.CheckPoints.push_back(g.groups[i]);
            }
            for (auto* v : g.vehicles) c.Vehicles.push_back(v);
            c.VehicleChangeEffect = g.vehicleChange;
            c.BlackOut = g.blackOut;
            c.GameOverEffect = g.gameOverEffect;
            c.gpScreensHandler = g.screens;
            c.FollowCamObject = &cam;
            c.BikeCrashedScreen = g.bikeCrashed;
            c.LevelFailedScreen = g.levelFailed;
            c.TimesUpScreen = g.timesUp;
            c.OutOfFuelScreen = g.outOfFuel;
            c.Warning = g.warning;
            c.GameOverController = g.gameOverController;
            c.HeadLightsButton = g.headLights;
            c.effects = g.effects;
            c.sound = g.sound;
            c.GemsCount = g.gems;
        });
        // Runs inside the same build with `g` complete, so added content can refer to the
        // controller, the vehicles or the level objects.
        if (extra) extra(s, g);
    });
    return g;
}

// A static trigger volume of `size` at `position`.
inline eng::SceneObject& triggerVolume(eng::Scene& s, const std::string& name, eng::Vec3 position,
                                       eng::Vec3 size, eng::SceneObject* parent = nullptr) {
    auto& o = s.create(name, parent);
    o.setPosition(position);
    // Gets a collider but no rigid body. As a trigger it is meant to report contact and not to
    // block what drives through it.
    o.add<eng::BoxCollider>([&](eng::BoxCollider& c) {
        c.isTrigger = true;
        c.size = size;
    });
    return o;
}

// Runs frames until the game clock reads `t`, or until something stops the
// clock (a completion or failure sets it to 0, 0.0001 or 0.00001).
inline void runUntil(eng::testing::Harness& h, double t) {
    while (h.clock().time() + 1e-9 < t && h.clock().timeScale() >= 0.001f) h.frame();
}

}  // namespace fixture
