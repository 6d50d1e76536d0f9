// The driving tutorial of the gameplay scene (see driving_tutorial.hpp): its
// hints over the heads-up display, the sequencer, the report operations and
// the watch that completes each step from what the player does.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/base/saved_keys.hpp"
#include "content/scenes/gameplay/driving_tutorial.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "engine/core/engine.hpp"
#include "engine/vehicles/bicycle/bicycle_controller.hpp"
#include "engine/vehicles/bicycle/control_hub.hpp"
#include "engine/vehicles/car_controller.hpp"
#include "engine/widgets/widget_group.hpp"
#include "game/core/game_play_controller.hpp"
#include "ui/hide_under_overlays.hpp"
#include "ui/timed_fades.hpp"
#include "ui/ui_color_theme.hpp"
#include "ui/ui_slide_in.hpp"
#include "ui/zav_ui_fade.hpp"

namespace content::gameplay {

// --- the watch

DrivingTutorialWatch::Controls DrivingTutorialWatch::read() const {
    Controls c;
    const game::GamePlayController* gp = gpController.get();
    eng::SceneObject* vehicle = gp ? gp->CurrentVehicle.get() : nullptr;
    // With no vehicle the default Controls go back.
    if (!vehicle) return c;
    if (const auto* car = vehicle->get<eng::CarPhysicsController>()) {
        // Reverse is negative throttle, so it is cut to 0 here and cannot count as pressing the
        // gas; it counts as the brake below.
        c.throttle = std::max(car->throttleInput, 0.0f);
        c.steer = car->steerInput;
        // The brake pedal brakes while rolling and reverses from a standstill:
        // either way the player pressed it.
        c.brake = car->brakeInput > 0.5f || car->throttleInput < -0.5f;
        c.speed = car->forwardSpeed();
    } else if (const auto* hub = engine().findObjectOfType<eng::bike::ControlHub>()) {
        // The hub is searched for in the whole scene because it sits on the "gameScenario" object,
        // not on the bicycle.
        c.throttle = hub->pedalInput;
        c.steer = hub->steerInput;
        c.brake = hub->rearBrake;
        c.speed = eng::bike::BicycleController::speed(engine());
    }
    return c;
}

void DrivingTutorialWatch::update() {
    game::TutorialManager* manager = Manager.get();
    if (done_ || !manager) return;
    const game::GamePlayController* gp = gpController.get();
    if (gp && gp->SelectedLevel != Level) {
        // The run moved on to another level in place: the hints no longer fit.
        manager->AllHelpDone();
        // Unlike report(), this way out does not store DrivingTutorialDone, so the tutorial is
        // built again the next time the first level is loaded.
        done_ = true;
        return;
    }
    // Input made before the hint is on screen does not count towards its step.
    if (!manager->currentHelpShown()) return;
    const int step = manager->CurrentHelpToShowShownIndex;
    if (step != step_) {
        step_ = step;
        // One timer serves each of the timed steps, so a new step must not inherit the time held
        // in the last one.
        held_ = 0.0f;
    }
    const Controls c = read();
    const float dt = engine().clock().deltaTime();
    switch (step) {
        case 0:
            // The hold must be unbroken: a single frame below either limit puts the timer back to
            // 0.
            held_ = c.throttle > 0.5f && c.speed > ThrottleSpeed ? held_ + dt : 0.0f;
            if (held_ >= ThrottleHold) report(0);
            break;
        case 1:
            // Absolute values accept steering to either side, and also while rolling backwards.
            held_ = std::abs(c.steer) > 0.5f && std::abs(c.speed) > SteerSpeed ? held_ + dt : 0.0f;
            if (held_ >= SteerHold) report(1);
            break;
        case 2:
            // No speed is asked for, so holding the brake at a standstill completes the step too.
            held_ = c.brake ? held_ + dt : 0.0f;
            if (held_ >= BrakeHold) report(2);
            break;
        case 3: {
            const game::PositionHandler* checker = nullptr;
            // Level is checked before it is used as an index; the size is cast to int so that a
            // negative level compares correctly. Without a checker the step simply keeps waiting.
            if (gp && Level >= 0 && Level < static_cast<int>(gp->Levels.size()))
                checker = gp->Levels[static_cast<size_t>(Level)].Checker.get();
            // This step has no timer, and a checkpoint already reached during an earlier step
            // completes it as soon as its hint is shown.
            if (checker && checker->FirstCheckPointReached) report(3);
            break;
        }
        default:
            break;
    }
}

// Steps are matched to the report operations by number, not by name: steering, step 1, calls
// RacePressed. Without a Reports object nothing is reported and the step stays open.
void DrivingTutorialWatch::report(int step) {
    game::TutorialCompleteTests* reports = Reports.get();
    if (!reports) return;
    switch (step) {
        case 0:
            reports->DriveCarPressed();
            break;
        case 1:
            reports->RacePressed();
            break;
        case 2:
            reports->BrakePressed();
            break;
        default:
            reports->ControlCarPressed();
            break;
    }
    // If the same step is still current on the next update, it needs a full new hold instead of
    // reporting again at once.
    held_ = 0.0f;
    // Checked after the report, since that call may be the one that completes the last step. The
    // stored 1 is what makes buildTutorial() leave the tutorial out from then on.
    if (Manager && Manager->finished()) {
        engine().store().setInt(game::keys::DrivingTutorialDone, 1);
        reports->AllHelpDone();
        done_ = true;
    }
}

// --- the widgets

namespace {

// One row per hint. The row's position is the step number used by update() and report(), so
// reordering or inserting rows means changing both switches as well.
struct Step {
    const char* name;
    const char* text;
    float delay;
};

// Seconds before each hint: the first waits for the start's grace period.
constexpr Step kSteps[] = {
    {"Throttle", "Hold Gas, Up or W to drive", 1.5f},
    {"Steer", "Steer with < >, Left / Right or A / D", 0.8f},
    {"Brake", "Press Brake, Down or S to brake", 0.8f},
    {"Checkpoint", "Drive through the blue checkpoint gate", 0.8f},
};

// Gives a widget its palette role: Main for the hint and its text, Secondary for the edge and the
// step line. The "Nice!" label gets none and keeps its gold.
void themed(eng::SceneObject& o, game::ContentType type) {
    o.add<game::UI_ColorApply>([&](game::UI_ColorApply& a) { a.Type = type; });
}

}  // namespace

void buildTutorial(eng::Scene& scene, BuildState& state, eng::SceneObject& hud) {
    // The heads-up display's themed widgets (the screens' panels, the hints)
    // take their colours from the published palette.
    scene.create("ColorTheme").add<game::UI_ColorSelector>([](game::UI_ColorSelector& c) {
        c.SelectedColorBlock = content::ui::themeColors();
    });
    if (state.selectedLevel != 0 || scene.engine().store().getInt(game::keys::DrivingTutorialDone) != 0)
        return;
    using namespace content::ui;
    eng::SceneObject& root = scene.create("Tutorial", &hud);
    eng::ui::RectTransform::of(root).stretchToParent();
    // The hints go while an overlay screen is up.
    root.add<game::HideUnderOverlays>(
        [&](game::HideUnderOverlays& h) { h.OverlayRoot = scene.findPath("Screens"); });

    auto& manager = root.add<game::TutorialManager>();
    manager.TutorialUIParent = &root;
    auto& reports = root.add<game::TutorialCompleteTests>();
    reports.Manager = &manager;

    const int count = static_cast<int>(std::size(kSteps));
    for (int i = 0; i < count; ++i) {
        const Step& s = kSteps[i];
        // The hint slides down from the top edge into the left-hand column,
        // under the coins and the level's name: clear of the timer and the
        // rear-view mirror in the middle, and of the road ahead. Upright, the
        // phone has room for it in the middle, under the mirror.
        eng::SceneObject& hint = panel(root, s.name, {0.0f, 1.0f}, {500, 120}, {20, -250}, palette.panel);
        dress(hint, Look::Panel);
        portrait(hint, {0.5f, 1.0f}, {0, -380});
        hint.get<eng::ui::Image>()->raycastTarget = false;
        themed(hint, game::ContentType::Main);
        hint.add<game::UI_SlideIn>([](game::UI_SlideIn& sl) { sl.slideType = game::SlideType::FromTop; });
        eng::SceneObject& edge = panel(hint, "Edge", {0.5f, 0.0f}, {460, 5}, {0, 3}, palette.panelEdge);
        edge.get<eng::ui::Image>()->raycastTarget = false;
        themed(edge, game::ContentType::Secondary);
        auto& step = label(hint, "Step", "Step " + std::to_string(i + 1) + " of " + std::to_string(count),
                           {0.5f, 1.0f}, {460, 28}, {0, -6}, 20, palette.secondaryText);
        themed(step.object(), game::ContentType::Secondary);
        auto& text = label(hint, "Text", s.text, {0.5f, 0.0f}, {460, 78}, {0, 10}, 30, palette.text);
        text.bold = true;
        themed(text.object(), game::ContentType::Main);

        // A short "Nice!" that blinks once when the step is done, then goes.
        auto& nice = label(root, s.name + std::string("Done"), "Nice!", {0.0f, 1.0f}, {300, 60}, {120, -380},
                           44, palette.gold);
        nice.bold = true;
        portrait(nice.object(), {0.5f, 1.0f}, {0, -490});
        nice.object().add<eng::ui::WidgetGroup>([](eng::ui::WidgetGroup& g) {
            g.setAlpha(0.0f);
            g.blocksRaycasts = false;
        });
        nice.object().add<game::ZAV_UIFade>();
        nice.object().add<game::FadeInOutAdvanced>([](game::FadeInOutAdvanced& f) {
            f.StartDelay = 0.0f;
            f.VisibleDuration = 0.9f;
            f.FadeDuration = 0.7f;
            f.Count = 1;
            f.SelfDestructAfter = true;
        });
        manager.Tutorial.push_back({&hint, nullptr, &nice.object(), s.delay});
    }

    root.add<DrivingTutorialWatch>([&](DrivingTutorialWatch& w) {
        w.Manager = &manager;
        w.Reports = &reports;
        w.gpController = state.controller;
        w.Level = state.selectedLevel;
    });
}

}  // namespace content::gameplay
