/*
 * Keeps both pilot switches on the current engine's AutopilotHook service; the getters return
 * references into that service, so a later set also changes what a held reference sees.
 */
#include "content/automation/autopilot_hook.hpp"

#include "engine/core/class_wide.hpp"

namespace automation {

void setAutopilotSwitch(AutopilotSwitch autopilot) {
    eng::currentService<AutopilotHook>().autopilot = std::move(autopilot);
}

const AutopilotSwitch& autopilotSwitch() {
    return eng::currentService<AutopilotHook>().autopilot;
}

void setKeyboardPilotSwitch(KeyboardPilotSwitch pilot) {
    eng::currentService<AutopilotHook>().keyboardPilot = std::move(pilot);
}

const KeyboardPilotSwitch& keyboardPilotSwitch() {
    return eng::currentService<AutopilotHook>().keyboardPilot;
}

}  // namespace automation
