#pragma once
// The automation driver's way to reach the game's autopilot.
//
// The game registers a switch when it has an autopilot; until then the
// driver answers "autopilot on|off" with "not available". The switch gets
// the engine and the wanted state and returns "" when done, or an error.
#include <functional>
#include <string>

namespace eng {
class Engine;
}

namespace automation {

using AutopilotSwitch = std::function<std::string(eng::Engine& engine, bool on)>;

void setAutopilotSwitch(AutopilotSwitch autopilot);
// Empty when no autopilot is registered.
const AutopilotSwitch& autopilotSwitch();

}  // namespace automation
