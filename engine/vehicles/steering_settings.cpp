/*
 * The two flag accessors return references into the current engine's service, so assigning through
 * them changes the setting itself, while buttonsSteer() derives its answer from both flags.
 */
#include "engine/vehicles/steering_settings.hpp"

#include "engine/core/class_wide.hpp"

namespace eng {

SteeringSettings& SteeringSettings::of(Engine& engine) {
    return serviceOf<SteeringSettings>(engine);
}

bool& SteeringSettings::useSteeringWheel() {
    return currentService<SteeringSettings>().steeringWheel;
}

bool& SteeringSettings::useAccelerometer() {
    return currentService<SteeringSettings>().accelerometer;
}

bool SteeringSettings::buttonsSteer() {
    return currentService<SteeringSettings>().buttons();
}

}  // namespace eng
