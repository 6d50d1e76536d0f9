#pragma once
// Small builders for the interface of the game's scenes: a canvas, panels,
// labels and buttons wired to operations by name. Positions are canvas
// units of the 1280x720 reference resolution, y up from the anchor.
#include <string>

#include "content/ui_icons.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/widget_group.hpp"
#include "ui/ui_color_theme.hpp"

namespace content::ui {

// The interface palette: every colour of the game's menus and screens
// comes from this one object, so the look changes in one place.
struct Palette {
    eng::Vec4 white{1, 1, 1, 1};
    eng::Vec4 black{0, 0, 0, 1};
    eng::Vec4 shade{0.02f, 0.03f, 0.05f, 0.72f};  // dimmed backdrop under a dialogue
    eng::Vec4 panel{0.09f, 0.12f, 0.16f, 0.94f};  // panel and dialogue background
    eng::Vec4 panelEdge{0.96f, 0.62f, 0.12f, 1};  // the thin bar on top of a panel
    eng::Vec4 accent{0.96f, 0.62f, 0.12f, 1};     // main buttons, titles
    eng::Vec4 green{0.28f, 0.72f, 0.34f, 1};      // go on, yes, unlocked
    eng::Vec4 red{0.84f, 0.26f, 0.22f, 1};        // exit, no, errors
    eng::Vec4 blue{0.22f, 0.48f, 0.86f, 1};       // secondary buttons
    eng::Vec4 gold{1.0f, 0.84f, 0.2f, 1};         // coins, the reached level
    eng::Vec4 muted{0.34f, 0.37f, 0.42f, 1};      // locked or inactive
    eng::Vec4 text{1, 1, 1, 1};
    eng::Vec4 secondaryText{0.86f, 0.86f, 0.8f, 1};
    eng::Vec4 optionText{0.72f, 0.36f, 0.04f, 1};  // readable on white and on the chosen option's brown
    // Button state tints (times the button's colour): hover brightens a
    // little, a press darkens, a locked button greys out.
    eng::Vec4 hoverTint{1.12f, 1.12f, 1.12f, 1};
    eng::Vec4 pressTint{0.82f, 0.82f, 0.82f, 1};
    eng::Vec4 disabledTint{0.8f, 0.8f, 0.82f, 0.45f};  // 45 % opacity
    eng::Vec4 dropShadow{0.0f, 0.0f, 0.0f, 0.45f};     // under panels and buttons
};

inline constexpr Palette palette{};

// The four colours the themed widgets (UI_ColorApply) paint with, from the
// palette: main = panels, secondary = the panels' accent bar, and their texts.
inline game::UIColorBlock themeColors() {
    return {palette.panel, palette.panelEdge, palette.text, palette.secondaryText};
}

// Short names for the palette's colours.
namespace colors {
inline constexpr eng::Vec4 white = palette.white;
inline constexpr eng::Vec4 black = palette.black;
inline constexpr eng::Vec4 shade = palette.shade;
inline constexpr eng::Vec4 panel = palette.panel;
inline constexpr eng::Vec4 accent = palette.accent;
inline constexpr eng::Vec4 green = palette.green;
inline constexpr eng::Vec4 red = palette.red;
inline constexpr eng::Vec4 blue = palette.blue;
inline constexpr eng::Vec4 gold = palette.gold;
inline constexpr eng::Vec4 muted = palette.muted;
}  // namespace colors

// Keeps a canvas's 1280x720 reference area whole on any screen shape: on a
// screen wider than 16:9 the canvas follows the height (and gains width), on
// a narrower or portrait one it follows the width (and gains height). Widgets
// anchored to an edge move with it; centred ones keep their place.
//
// portraitWidth (0: off): on a portrait screen the canvas is laid out this
// many units wide instead (and as tall as the screen's shape makes it), so
// a heads-up display comes out larger on a phone held upright.
class CanvasExpand : public eng::Behaviour<CanvasExpand> {
public:
    static constexpr std::string_view kTypeName = "CanvasExpand";
    float portraitWidth = 0.0f;
    void awake() override { fit(); }
    void update() override { fit(); }
    void fit();
};

// The kit's looks for an image: rounded corners, a lit top edge, a bottom
// bevel and a soft drop shadow, in the sizes of the reference resolution.
enum class Look {
    Panel,   // a dialogue's or a screen's panel: radius 16, a 2-unit lit edge, a wide shadow
    Button,  // radius 12, a 5-unit bevel that flattens when pressed, a short shadow
    Box,     // a small box on the HUD or a menu (a balance, a gauge): radius 10, a faint shadow
};
void dress(eng::SceneObject& object, Look look);

// A button's feedback: while pressed it is drawn at 95 % of its size and its
// bevel flattens.
class PressFeedback : public eng::Behaviour<PressFeedback> {
public:
    static constexpr std::string_view kTypeName = "PressFeedback";
    float bevel = 5.0f;
    float restScale = 1.0f;  // the scale when not pressed (OrientationLayout sets it)
    void lateUpdate() override;
};

// A second placement of a widget for portrait screens (taller than wide):
// anchor (also the pivot), position and scale. The widget takes it while the
// screen is in portrait and its own placement otherwise.
class OrientationLayout : public eng::Behaviour<OrientationLayout> {
public:
    static constexpr std::string_view kTypeName = "OrientationLayout";
    eng::Vec2 portraitAnchor{0.5f, 0.5f};
    eng::Vec2 portraitPosition{0.0f, 0.0f};
    eng::Vec2 portraitSize{0.0f, 0.0f};  // (0, 0): the widget's own size
    float portraitScale = 1.0f;

    void awake() override;
    void update() override { apply(); }
    void apply();

private:
    bool captured_ = false;
    int applied_ = -1;  // 0 landscape, 1 portrait
    eng::Vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, position_{0.0f}, size_{0.0f};
};

// Gives `object` its portrait placement.
void portrait(eng::SceneObject& object, eng::Vec2 anchor, eng::Vec2 position, float scale = 1.0f,
              eng::Vec2 size = {0.0f, 0.0f});
bool isPortrait();

// The scale that makes a panel `width` units wide as large as it can be on a
// portrait screen (the canvas is 1280 units wide there), at most `most`
// times its own size, with a margin on either side.
float portraitFit(float width, float most = 1.6f);

// An icon (ui_icons.hpp) in a rectangle, kept in its proportions.
eng::ui::Image& icon(eng::SceneObject& parent, const std::string& name, Icon kind, eng::Vec2 anchor,
                     eng::Vec2 size, eng::Vec2 position);

// Makes `text` a title: the display face with a dark outline, so it reads
// over the 3D scene.
eng::ui::Text& titleFace(eng::ui::Text& text);

// A screen-space canvas laid out on the 1280x720 reference (CanvasExpand).
eng::SceneObject& canvas(eng::Scene& scene, const std::string& name, int sortOrder = 0);

// A full-screen image (a cover or a dimmed backdrop).
eng::SceneObject& cover(eng::SceneObject& parent, const std::string& name, eng::Vec4 color);

// A rectangle anchored at `anchor` (0..1 of the parent) of `size`, offset by `position`.
eng::SceneObject& panel(eng::SceneObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 size,
                        eng::Vec2 position, eng::Vec4 color);

eng::ui::Text& label(eng::SceneObject& parent, const std::string& name, const std::string& text,
                     eng::Vec2 anchor, eng::Vec2 size, eng::Vec2 position, int fontSize = 28,
                     eng::Vec4 color = colors::white);

// A button whose click calls `operation` on `target`; its caption is a child
// "Text". It brightens under the mouse, darkens while pressed and greys out
// when not interactable (the palette's state tints).
eng::ui::Button& button(eng::SceneObject& parent, const std::string& name, const std::string& caption,
                        eng::Vec2 anchor, eng::Vec2 size, eng::Vec2 position, eng::Component* target,
                        const std::string& operation, eng::Vec4 color = colors::accent);

// Adds a click binding to an existing button.
void onClick(eng::ui::Button& button, eng::Component& target, const std::string& operation);

}  // namespace content::ui
