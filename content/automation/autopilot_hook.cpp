#include "content/automation/autopilot_hook.hpp"

namespace automation {

namespace {
AutopilotSwitch& slot() {
    static AutopilotSwitch s;
    return s;
}
}  // namespace

void setAutopilotSwitch(AutopilotSwitch autopilot) {
    slot() = std::move(autopilot);
}

const AutopilotSwitch& autopilotSwitch() {
    return slot();
}

}  // namespace automation
