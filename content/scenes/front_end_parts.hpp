#pragma once
// Pieces the front-end scenes share: the title, the 3D backdrop, the scene's
// sound holder, dialogues and text wrapping.
#include <cstddef>
#include <string>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "frontend/sound_controller.hpp"

namespace content::frontend {

// The game's name across the top (anchored to the top edge, `y` below it).
void title(eng::SceneObject& canvas, float y, bool subtitle = true);

// A small 3D backdrop: ground, a track, a ramp and a jeep under a day sky.
// The camera circles the jeep slowly.
void backdrop(eng::Scene& scene);

game::SoundController& soundController(eng::Scene& scene);

// A full-screen shade holding a centred panel of `size` with a heading; the
// shade catches every press, so the menu below cannot be clicked through it.
// Returns the panel ("<name>/Panel").
eng::SceneObject& dialogue(eng::SceneObject& parent, const std::string& name, const std::string& heading,
                           eng::Vec2 size);

// Breaks `text` into lines of at most `width` characters at spaces (a longer
// word keeps a line of its own); at most `maxLines` lines, the last one ending
// in "..." when text was left out.
std::string wrapText(const std::string& text, std::size_t width, std::size_t maxLines);

}  // namespace content::frontend
