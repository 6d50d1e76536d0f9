/*
 * Moves a panel by easing its drawn position towards a target a little on each update. awake()
 * records the resting place and must run before OpenWindow(), which aims at that place and puts
 * the panel at its entry point. CloseWindow() only changes the target, and update() does the
 * travelling in both cases.
 */
#include "ui/ui_slide_in.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"

namespace game {

float smoothStep(float a, float b, float t) {
    const float s = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * s * s * (3.0f - 2.0f * s);
}

void UI_SlideIn::awake() {
    if (auto* r = getComponent<eng::ui::RectTransform>()) anchoredPosition = r->anchoredPosition;
    startingPosition = anchoredPosition;
    restingPosition_ = anchoredPosition;
}

void UI_SlideIn::onEnable() {
    OpenWindow();
}

void UI_SlideIn::OpenWindow() {
    const eng::Vec2 screen = eng::ui::Screen::size();
    // Restores the target, which an earlier CloseWindow() may have moved.
    anchoredPosition = restingPosition_;
    // The panel enters from one screen size beyond its resting place.
    startingPosition = restingPosition_;
    switch (slideType) {
        case SlideType::FromBottom:
            startingPosition.y = -screen.y - startingPosition.y;
            break;
        case SlideType::FromTop:
            startingPosition.y = screen.y + startingPosition.y;
            break;
        case SlideType::FromLeft:
            startingPosition.x = -screen.x - startingPosition.x;
            break;
        case SlideType::FromRight:
            startingPosition.x = screen.x + startingPosition.x;
            break;
    }
    // Placed at once, so the panel does not stay at its old position until the next update().
    place(startingPosition);
}

void UI_SlideIn::CloseWindow() {
    // The resting place is kept for the next opening. As the target now differs from it,
    // slidingIn() stops counting this panel.
    anchoredPosition.y = eng::ui::Screen::size().y * 1.25f;
}

void UI_SlideIn::update() {
    tempPosition = startingPosition;
    if (slideType == SlideType::FromLeft || slideType == SlideType::FromRight)
        tempPosition.x = smoothStep(startingPosition.x, anchoredPosition.x, smooth);
    else
        tempPosition.y = smoothStep(startingPosition.y, anchoredPosition.y, smooth);
    // The eased position is the next frame's start, which makes the steps shrink: at smooth 0.3
    // each covers 0.216 of the rest, so a distance of 720 falls to about 564, then 443.
    startingPosition = tempPosition;
    place(startingPosition);
}

bool UI_SlideIn::arrived(float tolerance) const {
    return std::abs(startingPosition.x - anchoredPosition.x) <= tolerance &&
           std::abs(startingPosition.y - anchoredPosition.y) <= tolerance;
}

bool UI_SlideIn::slidingIn(const eng::SceneObject& object) {
    for (const eng::SceneObject* o = &object; o; o = o->parent()) {
        const auto* slide = o->get<UI_SlideIn>();
        // The exact comparison works because OpenWindow() copies the resting place into the target
        // unchanged.
        if (slide && slide->isLive() && slide->anchoredPosition == slide->restingPosition_ &&
            !slide->arrived())
            return true;
    }
    return false;
}

void UI_SlideIn::place(eng::Vec2 p) {
    if (auto* r = getComponent<eng::ui::RectTransform>()) r->anchoredPosition = p;
}

}  // namespace game
