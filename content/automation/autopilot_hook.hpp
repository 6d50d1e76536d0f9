#pragma once
// The automation driver's way to reach the game's autopilot.
//
// The game registers a switch when it has an autopilot; until then the
// driver answers "autopilot on|off" with "not available". The switch gets
// the engine and the wanted state and returns "" when done, or an error.
// The switch is class-wide state of the current engine (AutopilotHook).
#include <functional>
#include <string>

#include "engine/core/engine_service.hpp"

namespace eng {
class Engine;
}

namespace automation {

using AutopilotSwitch = std::function<std::string(eng::Engine& engine, bool on)>;
// Engages the autopilot in keyboard mode with a reaction delay in milliseconds.
using KeyboardPilotSwitch = std::function<std::string(eng::Engine& engine, int delayMs)>;

// Holds the switches, one per engine.
struct AutopilotHook : eng::EngineService {
    AutopilotSwitch autopilot;
    KeyboardPilotSwitch keyboardPilot;
};

void setAutopilotSwitch(AutopilotSwitch autopilot);
// Empty when no autopilot is registered.
const AutopilotSwitch& autopilotSwitch();
void setKeyboardPilotSwitch(KeyboardPilotSwitch pilot);
const KeyboardPilotSwitch& keyboardPilotSwitch();

}  // namespace automation
