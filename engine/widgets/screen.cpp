#include "engine/widgets/screen.hpp"

#include <cmath>

namespace eng::ui {
namespace {
Vec2 gScreenSize = Screen::kDefaultSize;

float atLeastOnePixel(float v) {
    return std::isnan(v) || v < 1.0f ? 1.0f : v;
}
}  // namespace

Vec2 Screen::size() {
    return gScreenSize;
}

void Screen::setSize(Vec2 pixels) {
    gScreenSize = {atLeastOnePixel(pixels.x), atLeastOnePixel(pixels.y)};
}

}  // namespace eng::ui
