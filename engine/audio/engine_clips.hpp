#pragma once
// The vehicles' synthesised sounds: an engine voice per character, each in
// two loopable layers ("<name>Idle", dark and off load; "<name>High",
// bright and on load) that a vehicle cross-fades by revs and throttle; the
// bicycle's freewheel ticking and chain; tyres rolling on each surface; and
// a landing thump.
//
// An engine layer is one second of a harmonic series on a whole-hertz
// firing frequency (so it loops without a seam), shaped by resonances that
// put most of its energy between 300 Hz and 4 kHz, where a phone's speaker
// plays it, plus combustion noise pulsed at the firing rate and a little
// cycle-to-cycle unevenness.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/clip_library.hpp"

namespace eng::audio {

struct ClipRecipe {
    std::string name;
    std::function<Clip()> make;
};

// Engine voices: "EnginePickup", "EngineBuggy", "EngineTruck",
// "EngineMotorbike" (each with its Idle and High layer).
std::vector<ClipRecipe> engineClipRecipes();
// "BikeFreewheel" (a loop of evenly spaced ticks, kFreewheelTicks a second
// at rate 1), "BikeChain" (loop), "Tyre<Surface>" loops for Dirt, Gravel,
// Mud, Ice, Sand and Wood, and "Thump" (a landing).
std::vector<ClipRecipe> rollingClipRecipes();
inline constexpr int kFreewheelTicks = 24;

}  // namespace eng::audio
