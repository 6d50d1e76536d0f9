#pragma once
// Pieces the front-end scenes share: the title, the 3D backdrop, the scene's
// sound holder, dialogues and text wrapping.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "frontend/sound_controller.hpp"

namespace content::frontend {

// The game's name across the top (anchored to the top edge, `y` below it).
void title(eng::SceneObject& canvas, float y, bool subtitle = true);

// The 3D backdrop of the front end: the selected vehicle on a stand on the
// road of the first level, in its ground and scenery (drawn only), under the
// day sky and the sun with its shadows. The camera circles the stand slowly.
void backdrop(eng::Scene& scene);

game::SoundController& soundController(eng::Scene& scene);

// A full-screen shade holding a centred panel of `size` with a heading; the
// shade catches every press, so the menu below cannot be clicked through it.
// The panel paints itself from the colour theme (UI_ColorApply), which the
// object kColorThemeObject publishes (made with the scene's first
// dialogue). Returns the panel ("<name>/Panel"). On a portrait screen the
// panel grows to nearly the screen's width; with `portraitSize` it also
// takes that shape there (its bar and heading with it), for a panel whose
// contents are laid out again upright.
inline constexpr std::string_view kColorThemeObject = "ColorTheme";
eng::SceneObject& dialogue(eng::SceneObject& parent, const std::string& name, const std::string& heading,
                           eng::Vec2 size, eng::Vec2 portraitSize = {0.0f, 0.0f});

// Makes `panel` slide up from the bottom edge into its place each time it
// appears (UI_SlideIn): the panels the player opens from a menu.
void slideIn(eng::SceneObject& panel);

// Breaks `text` into lines of at most `width` characters at spaces (a longer
// word keeps a line of its own); at most `maxLines` lines, the last one ending
// in "..." when text was left out.
std::string wrapText(const std::string& text, std::size_t width, std::size_t maxLines);

}  // namespace content::frontend
