/*
 * Drains one tank through two repeating timed calls, a normal and a heavy one, which can run side
 * by side. Both end in consume, which either lowers Fuel or reports the tank empty, then redraws
 * the gauge. The calls are started and cancelled by the same names that declareOperations
 * registers.
 */
#include "game/modes/fuel_consumption.hpp"

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace game {

void FuelConsumption::declareOperations(eng::Operations<FuelConsumption>& ops) {
    ops.add("StartComsumption", &FuelConsumption::StartComsumption);
    ops.add("StopComsumption", &FuelConsumption::StopComsumption);
    ops.add("StartHeavyComsumption", &FuelConsumption::StartHeavyComsumption);
    ops.add("StopHeavyComsumption", &FuelConsumption::StopHeavyComsumption);
    ops.add("FuelComsumption", &FuelConsumption::FuelComsumption);
    ops.add("HeavyFuelComsumption", &FuelConsumption::HeavyFuelComsumption);
}

void FuelConsumption::awake() {
    if (!gController) gController = engine().findObjectOfType<GamePlayController>();
}

void FuelConsumption::start() {
    Fuel = FullTank;
    showGauge();
}

void FuelConsumption::StartComsumption() {
    cancelInvoke("FuelComsumption");
    // The cancel above makes a second start replace the running call; two at once would take 0.2 a
    // second.
    invokeRepeating("FuelComsumption", 0.0f, CallPeriod);
}

void FuelConsumption::StopComsumption() {
    cancelInvoke("FuelComsumption");
}

void FuelConsumption::StartHeavyComsumption() {
    eng::log::infof("HeavyConsumption {}", object().name());
    // Only the heavy call is cancelled, so a running normal one goes on and together they take
    // 0.15 a second.
    cancelInvoke("HeavyFuelComsumption");
    invokeRepeating("HeavyFuelComsumption", 0.0f, CallPeriod);
}

void FuelConsumption::StopHeavyComsumption() {
    cancelInvoke("HeavyFuelComsumption");
}

void FuelConsumption::FuelComsumption() {
    eng::log::info("Fuel Consumption");
    consume(NormalConsumption);
}

void FuelConsumption::HeavyFuelComsumption() {
    consume(HeavyConsumption);
}

void FuelConsumption::consume(float amount) {
    // The test comes before the subtraction: the call that takes the tank to
    // or below zero does not report it, the next one does.
    if (Fuel > 0.0f) {
        // The result is not clamped: a normal call at 0.05 leaves -0.05 until the next call sets
        // 0.
        Fuel -= amount;
    } else {
        Fuel = 0.0f;
        if (gController) gController->OutOfFuel();
    }
    showGauge();
}

void FuelConsumption::showGauge() {
    if (fuelSlider) fuelSlider->setValue(Fuel);
}

}  // namespace game
