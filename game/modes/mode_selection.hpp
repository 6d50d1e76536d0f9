#pragma once
// The mode rules of the gameplay scene.
//
// At start everything that belongs to a mode is switched off: the headlights
// button, the countdown, the fuel gauge and both kinds of pickups. Then the
// saved "SelectedMode" is read once and its mode switched on:
//
//   0 free   nothing
//   1 time   the countdown from 10800 (three minutes) and the time pickups
//   2 night  the headlights button (the night sky comes from the same key)
//   3 fuel   the fuel gauge with normal consumption, and the fuel pickups
//
// Any other index plays as free. The modes and their indices are listed in
// common/catalogue/mode_registry.hpp. The mode is not read again during the
// scene's life: moving on to the next level in place keeps the countdown or
// the fuel where they are.
#include <string_view>

#include "common/catalogue/mode_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/modes/fuel_consumption.hpp"
#include "game/modes/timer.hpp"

namespace game {

class ModeSelection : public eng::Behaviour<ModeSelection> {
public:
    static constexpr std::string_view kTypeName = "ModeSelection";
    static constexpr float TimeModeStart = 10800.0f;  // three minutes in the countdown's units

    eng::Ref<Timer> timer;
    eng::Ref<FuelConsumption> Fuel;
    eng::Ref<eng::SceneObject> TimerCollectibles;  // parent of every time pickup
    eng::Ref<eng::SceneObject> FuelCollectibles;   // parent of every fuel pickup
    eng::Ref<eng::SceneObject> HeadLightsButton;

    void start() override;

    // Reads "SelectedMode" and switches its mode on.
    void SelectedMode();
    void FreeMode();
    void TimeMode();
    void NightMode();
    void FuelMode();

    static void declareOperations(eng::Operations<ModeSelection>& ops);

private:
    void switchAllOff();
};

}  // namespace game
