#pragma once
// A panel that slides in from one screen edge each time it is shown and,
// on CloseWindow, slides up past the top edge.
//
// Positions are the anchored position of the RectTransform on the same
// object, in canvas units of its parent. When the panel appears it is moved
// one screen size (W or H, in pixels, as the layout rules give it) beyond its
// resting place on the chosen side; every frame it then eases towards the
// resting place by smoothstep(current, target, smooth), so it approaches the
// target geometrically, faster with a larger `smooth` (0 stays put, 1 snaps).
// The easing is per frame, not per second: it also runs while the game clock
// is stopped, as dialogues over a paused game need.
//
// Each appearance (activation or OpenWindow) slides towards the resting
// place taken when the component was created, so a panel that was closed
// with CloseWindow comes back in when it is opened again.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {
class SceneObject;
}

namespace game {

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

// a + (b - a) * s^2 (3 - 2 s), s = t clamped to 0 .. 1.
float smoothStep(float a, float b, float t);

class UI_SlideIn : public eng::Behaviour<UI_SlideIn> {
public:
    static constexpr std::string_view kTypeName = "UI_SlideIn";
    // About a fifth of the remaining way per frame: in place (within half a unit of a
    // 720-unit slide) after some 30 frames, half a second at 60 frames a second.
    static constexpr float DefaultSmooth = 0.3f;

    SlideType slideType = SlideType::FromBottom;
    float smooth = DefaultSmooth;
    eng::Vec2 anchoredPosition{};  // the target
    eng::Vec2 startingPosition{};  // where the panel is drawn this frame
    eng::Vec2 tempPosition{};

    void awake() override;
    void onEnable() override;
    void update() override;

    void OpenWindow();
    void CloseWindow();

    // True once the panel is within `tolerance` units of its target.
    bool arrived(float tolerance = 0.5f) const;
    // True while `object` or a parent of it is a live panel still on its
    // way to its resting place (a player waits for it before tapping it).
    static bool slidingIn(const eng::SceneObject& object);

    static void declareOperations(eng::Operations<UI_SlideIn>& ops) {
        ops.add("OpenWindow", &UI_SlideIn::OpenWindow);
        ops.add("CloseWindow", &UI_SlideIn::CloseWindow);
    }

private:
    void place(eng::Vec2 p);
    eng::Vec2 restingPosition_{};
};

}  // namespace game
