#include "engine/render/on_screen_rain_drops.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {
// A small integer hash to a float in [0, 1): the same drop number and cycle
// always give the same place, so drawing needs no per-frame state.
float hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffffU) / static_cast<float>(0x1000000);
}
}  // namespace

std::vector<OnScreenRainDrops::Drop> OnScreenRainDrops::dropsAt(double time) const {
    std::vector<Drop> out;
    const int n = std::max(0, dropCount);
    const double life = std::max(0.05, static_cast<double>(lifetime));
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint32_t base = seed * 2654435761U + static_cast<uint32_t>(i) * 40503U;
        // Each drop runs its own cycle, offset so they do not blink together.
        const double t = time / life + hash01(base);
        const auto cycle = static_cast<uint32_t>(std::floor(t));
        const float phase = static_cast<float>(t - std::floor(t));
        const uint32_t k = base ^ (cycle * 0x9e3779b9U);
        Drop d;
        d.radius = minSize + (maxSize - minSize) * hash01(k + 1);
        d.center = Vec2(hash01(k + 2), hash01(k + 3) * 0.85f + slide * phase);
        d.center.y = std::min(d.center.y, 1.0f);
        const float grow = std::min(1.0f, phase * 6.0f);
        d.radius *= 0.6f + 0.4f * grow;
        d.alpha = grow * (1.0f - phase);
        out.push_back(d);
    }
    return out;
}

}  // namespace eng
