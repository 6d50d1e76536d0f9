#pragma once
// The outdoors, synthesised: loopable beds a level plays under the driving.
//   "AmbienceDay"    a light breeze with birds calling now and then
//   "AmbienceRain"   rain on the ground and leaves, drops close by
//   "AmbienceNight"  crickets and a still night
//   "AmbienceWater"  a river rushing over stones
//   "AmbienceRidge"  wind gusting over an exposed ridge
// Every bed is several seconds long and joined into a loop with an
// equal-power cross-fade, so it repeats without a seam.
#include <vector>

#include "engine/audio/engine_clips.hpp"

namespace eng::audio {

std::vector<ClipRecipe> ambienceClipRecipes();

}  // namespace eng::audio
