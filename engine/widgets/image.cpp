#include "engine/widgets/image.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/scene_object.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace eng::ui {
namespace {
std::unordered_map<std::string, Vec2>& spriteSizes() {
    static std::unordered_map<std::string, Vec2> sizes;
    return sizes;
}
}  // namespace

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

Vec2 Image::nativeSize() const {
    if (picture) return {static_cast<float>(picture->width), static_cast<float>(picture->height)};
    return spriteSize(sprite);
}

void Image::setNativeSize() {
    const Vec2 size = nativeSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    RectTransform& rt = RectTransform::of(object());
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = size;
}

Rect Image::drawRect() const {
    Rect r = screenRect();
    const Vec2 native = nativeSize();
    if (!preserveAspect || native.x <= 0.0f || native.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    const float aspect = native.x / native.y;
    const RectTransform* rt = rectTransform();
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f};
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * (1.0f - pivot.y);  // screen y grows downwards
        r.height = h;
    }
    return r;
}

void Image::registerSpriteSize(const std::string& sprite, Vec2 pixels) {
    spriteSizes()[sprite] = pixels;
}

Vec2 Image::spriteSize(const std::string& sprite) {
    auto it = spriteSizes().find(sprite);
    return it == spriteSizes().end() ? Vec2{0.0f} : it->second;
}

}  // namespace eng::ui
