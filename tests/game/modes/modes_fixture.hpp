#pragma once
// The gameplay fixture with the mode rules wired in: a countdown with its
// label and hurry warning, a fuel model with a 0..20 gauge, one time pickup
// and one fuel pickup under their parents, and the headlights button.
#include <string>

#include "engine/widgets/slider.hpp"
#include "engine/widgets/text.hpp"
#include "game/modes/fuel_consumption.hpp"
#include "game/modes/fuel_controller.hpp"
#include "game/modes/mode_selection.hpp"
#include "game/modes/timer.hpp"
#include "game/modes/timer_controller.hpp"
#include "tests/game/core/gameplay_fixture.hpp"

namespace fixture {

struct Modes {
    Gameplay g;
    game::ModeSelection* modes = nullptr;
    game::Timer* timer = nullptr;
    eng::ui::Text* timerText = nullptr;
    eng::SceneObject* hurry = nullptr;
    game::FuelConsumption* fuel = nullptr;
    eng::ui::Slider* gauge = nullptr;
    eng::SceneObject *timePickups = nullptr, *fuelPickups = nullptr;
    eng::SceneObject *timePickup = nullptr, *fuelPickup = nullptr;

    eng::SceneObject& vehicle() const { return *g.vehicles[0]; }
    eng::SceneObject& timerObject() const { return timer->object(); }
    eng::SceneObject& fuelObject() const { return fuel->object(); }
};

// The mode rules come first in the scene, before the countdown and the fuel
// model they switch, as in the game's own scene.
inline Modes buildModes(eng::testing::Harness& h, Options o = {.levels = 3, .vehicles = 1}) {
    Modes m;
    m.g = buildGameplay(h, o, [&](eng::Scene& s, Gameplay& g) {
        g.sound->CollectibleClip = "collectible";
        m.modes = &s.create("ModeSelection").add<game::ModeSelection>();

        eng::SceneObject& timerObject = s.create("Timer");
        m.timerText = &s.create("TimerText", &timerObject).add<eng::ui::Text>();
        m.hurry = &s.create("HurryText");
        m.timer = &timerObject.add<game::Timer>([&](game::Timer& t) {
            t.TimerText = m.timerText;
            t.HurryText = m.hurry;
            t.gpController = g.controller;
        });

        eng::SceneObject& fuelObject = s.create("Fuel");
        m.gauge = &s.create("FuelGauge", &fuelObject).add<eng::ui::Slider>([](eng::ui::Slider& sl) {
            sl.minValue = 0.0f;
            sl.maxValue = 20.0f;
        });
        m.fuel =
            &fuelObject.add<game::FuelConsumption>([&](game::FuelConsumption& f) { f.fuelSlider = m.gauge; });

        m.timePickups = &s.create("TimerCollectibles");
        m.timePickup = &triggerVolume(s, "TimePickup", {300, 50, 0}, {2, 2, 2}, m.timePickups);
        m.timePickup->add<game::TimerController>();
        m.fuelPickups = &s.create("FuelCollectibles");
        m.fuelPickup = &triggerVolume(s, "FuelPickup", {400, 50, 0}, {2, 2, 2}, m.fuelPickups);
        m.fuelPickup->add<game::FuelController>([&](game::FuelController& c) { c.fuel = m.fuel; });

        m.modes->timer = m.timer;
        m.modes->Fuel = m.fuel;
        m.modes->TimerCollectibles = m.timePickups;
        m.modes->FuelCollectibles = m.fuelPickups;
        m.modes->HeadLightsButton = g.headLights;
    });
    return m;
}

}  // namespace fixture
