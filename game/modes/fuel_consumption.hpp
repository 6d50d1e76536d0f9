#pragma once
// The fuel model of fuel mode, shown on a slider gauge.
//
// The tank starts at 20. The repeating timed call "FuelComsumption" takes
// 0.1 every second of game time, the first time at once; a heavy phase adds
// "HeavyFuelComsumption", 0.05 a second. Both run on the game clock, so
// they slow with the pause screen and stop at a clock of 0. The arithmetic
// is single precision: twenty takes 200 calls to drop just below zero, and
// the call after that finds the tank empty.
//
// A call that finds the tank empty (0 or less) sets it to 0 and tells the
// gameplay controller (`OutOfFuel`), and keeps doing so every call until the
// failure screen slows the clock. There is no upper limit: pickups may fill
// the tank past 20 and the gauge shows what its range allows.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/rect_transform.hpp"  // completes the slider's rectangle references
#include "engine/widgets/slider.hpp"
#include "game/core/game_play_controller.hpp"

namespace game {

class FuelConsumption : public eng::Behaviour<FuelConsumption> {
public:
    static constexpr std::string_view kTypeName = "FuelConsumption";
    static constexpr float FullTank = 20.0f;
    static constexpr float NormalConsumption = 0.1f;  // per call
    static constexpr float HeavyConsumption = 0.05f;  // per call, on top of the normal one
    static constexpr float CallPeriod = 1.0f;         // seconds of game time

    eng::Ref<GamePlayController> gController;  // found when the component wakes
    eng::Ref<eng::ui::Slider> fuelSlider;      // the gauge; its range is set in the scene
    float Fuel = FullTank;                     // fuel left; set to a full tank again at start

    void awake() override;
    void start() override;

    // Starting a consumption that already runs restarts it, so it never
    // runs twice side by side.
    void StartComsumption();
    void StopComsumption();
    void StartHeavyComsumption();
    void StopHeavyComsumption();
    void FuelComsumption();
    void HeavyFuelComsumption();

    static void declareOperations(eng::Operations<FuelConsumption>& ops);

private:
    void consume(float amount);
    void showGauge();
};

}  // namespace game
