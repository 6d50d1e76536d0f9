#pragma once
// The game's music, composed here note by note and synthesised like the
// other clips: "MusicMenu" (an easy pad, bass and arpeggio, 98 beats a
// minute) and "MusicGameplay" (the same family with drums and a driving
// bass, 126 beats a minute). Each is rendered over twice its length and
// folded onto one loop, so what rings past the end sounds at the start and
// the loop joins seamlessly.
#include <vector>

#include "engine/audio/engine_clips.hpp"

namespace eng::audio {

std::vector<ClipRecipe> musicClipRecipes();

}  // namespace eng::audio
