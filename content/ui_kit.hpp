#pragma once
// Small builders for the interface of the game's scenes: a canvas, panels,
// labels and buttons wired to operations by name. Positions are canvas
// units of the 1280x720 reference resolution, y up from the anchor.
#include <string>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_group.hpp"

namespace content::ui {

namespace colors {
inline constexpr eng::Vec4 white{1, 1, 1, 1};
inline constexpr eng::Vec4 black{0, 0, 0, 1};
inline constexpr eng::Vec4 shade{0.02f, 0.03f, 0.05f, 0.72f};
inline constexpr eng::Vec4 panel{0.09f, 0.12f, 0.16f, 0.94f};
inline constexpr eng::Vec4 accent{0.96f, 0.62f, 0.12f, 1};
inline constexpr eng::Vec4 green{0.28f, 0.72f, 0.34f, 1};
inline constexpr eng::Vec4 red{0.84f, 0.26f, 0.22f, 1};
inline constexpr eng::Vec4 blue{0.22f, 0.48f, 0.86f, 1};
inline constexpr eng::Vec4 gold{1.0f, 0.84f, 0.2f, 1};
}  // namespace colors

eng::SceneObject& canvas(eng::Scene& scene, const std::string& name, int sortOrder = 0);

// A full-screen image (a cover or a dimmed backdrop).
eng::SceneObject& cover(eng::SceneObject& parent, const std::string& name, eng::Vec4 color);

// A rectangle anchored at `anchor` (0..1 of the parent) of `size`, offset by `position`.
eng::SceneObject& panel(eng::SceneObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 size,
                        eng::Vec2 position, eng::Vec4 color);

eng::ui::Text& label(eng::SceneObject& parent, const std::string& name, const std::string& text, eng::Vec2 anchor,
                     eng::Vec2 size, eng::Vec2 position, int fontSize = 28, eng::Vec4 color = colors::white);

// A button whose click calls `operation` on `target`; its caption is a child "Text".
eng::ui::Button& button(eng::SceneObject& parent, const std::string& name, const std::string& caption,
                        eng::Vec2 anchor, eng::Vec2 size, eng::Vec2 position, eng::Component* target,
                        const std::string& operation, eng::Vec4 color = colors::accent);

// Adds a click binding to an existing button.
void onClick(eng::ui::Button& button, eng::Component& target, const std::string& operation);

}  // namespace content::ui
