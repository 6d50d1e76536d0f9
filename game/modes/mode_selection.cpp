/*
 * Brings the scene into the state of the saved play mode. At start everything mode-specific is
 * switched off first and the saved mode is switched on second; the order matters because the mode
 * methods only switch things on. Called by name through the registered operations, a mode method
 * adds its objects to whatever is already showing.
 */
#include "game/modes/mode_selection.hpp"

#include "common/base/saved_keys.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace game {

void ModeSelection::declareOperations(eng::Operations<ModeSelection>& ops) {
    ops.add("SelectedMode", &ModeSelection::SelectedMode);
    ops.add("FreeMode", &ModeSelection::FreeMode);
    ops.add("TimeMode", &ModeSelection::TimeMode);
    ops.add("NightMode", &ModeSelection::NightMode);
    ops.add("FuelMode", &ModeSelection::FuelMode);
}

namespace {

// An empty reference is skipped, so a scene may leave out the countdown or the gauge.
template <class T>
void showObjectOf(const eng::Ref<T>& component, bool active) {
    if (component) component->object().setActive(active);
}

}  // namespace

void ModeSelection::start() {
    switchAllOff();
    SelectedMode();
}

void ModeSelection::switchAllOff() {
    show(HeadLightsButton, false);
    showObjectOf(timer, false);
    showObjectOf(Fuel, false);
    show(TimerCollectibles, false);
    show(FuelCollectibles, false);
}

void ModeSelection::SelectedMode() {
    const int index = engine().store().getInt(keys::SelectedMode);
    const GameMode mode = gameModeOfIndex(index);
    // An unknown index comes back as Free, so Free with a different number reveals it: 7 gives
    // Free, 7 is not 0, and the warning is logged.
    if (mode == GameMode::Free && index != static_cast<int>(GameMode::Free))
        eng::log::warningf("Unknown mode {}: playing free", index);
    switch (mode) {
        case GameMode::Time:
            TimeMode();
            break;
        case GameMode::Night:
            NightMode();
            break;
        case GameMode::Fuel:
            FuelMode();
            break;
        case GameMode::Free:
            break;  // free drive switches nothing on
    }
}

void ModeSelection::FreeMode() {}

void ModeSelection::TimeMode() {
    showObjectOf(timer, true);
    if (timer) timer->StartTimer(TimeModeStart);
    show(TimerCollectibles, true);
}

void ModeSelection::NightMode() {
    show(HeadLightsButton, true);
}

void ModeSelection::FuelMode() {
    showObjectOf(Fuel, true);
    if (Fuel) Fuel->StartComsumption();
    show(FuelCollectibles, true);
}

}  // namespace game
