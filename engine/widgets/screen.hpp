#pragma once
// The screen the interface is laid out on, and the rectangle type widgets use.
//
// Screen::size() is the drawable size in pixels of the current engine
// (Engine::current()), kept in its WidgetSystem. The windowed app sets it
// whenever the window changes size; headless runs keep the default
// 1280 × 720.
#include "engine/core/math.hpp"

namespace eng::ui {

// An axis-aligned rectangle. Screen rectangles (RectTransform::screenRect)
// are in pixels with the origin at the top-left corner and y growing
// downwards, the same space as the pointer positions of eng::Input. Local
// rectangles (RectTransform::rect) are in canvas units with y growing upwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included; an empty rectangle contains nothing.
    bool contains(Vec2 p) const {
        return width > 0.0f && height > 0.0f && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class Screen {
public:
    static Vec2 size();
    static float width() { return size().x; }
    static float height() { return size().y; }
    // Sizes below 1 pixel are raised to 1.
    static void setSize(Vec2 pixels);
    static constexpr Vec2 kDefaultSize{1280.0f, 720.0f};
};

}  // namespace eng::ui
