/*
 * Paints a small top-down picture of a level's route, pixel by pixel, into an RGBA buffer. The
 * centre line is flattened to x and z, scaled evenly to fit, and flipped so that z points up. Each
 * pixel near the route then gets its distance to the nearest segment, and the colouring pass turns
 * that distance into kerb or dirt over the shaded ground. The start and finish marks go on last,
 * because the colouring pass overwrites every pixel.
 */
#include "content/scenes/level_picture.hpp"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

struct Rgb {
    float r, g, b;
};

// The ground of each terrain style, from the art direction's palette.
Rgb groundOf(TerrainStyle style) {
    switch (style) {
        case TerrainStyle::Meadow:
            return {0.36f, 0.58f, 0.27f};
        case TerrainStyle::Forest:
            return {0.22f, 0.42f, 0.20f};
        case TerrainStyle::Rock:
            return {0.48f, 0.47f, 0.45f};
        case TerrainStyle::Desert:
            return {0.82f, 0.70f, 0.45f};
        case TerrainStyle::Snow:
            return {0.88f, 0.91f, 0.95f};
        case TerrainStyle::Volcanic:
            return {0.24f, 0.18f, 0.17f};
    }
    return {0.36f, 0.58f, 0.27f};
}

// Projects p onto the line and clamps t, so a point past an end is measured to that end: with a
// (0,0), b (10,0) and p (13,4), t is 1.3 cut to 1 and the result 5. Repeated route points give
// zero length, where t stays 0 instead of dividing by zero.
float segmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

std::shared_ptr<const eng::ui::Picture> levelPicture(const LevelData& level, int width, int height) {
    auto pic = std::make_shared<eng::ui::Picture>();
    pic->width = width;
    pic->height = height;
    pic->rgba.assign(static_cast<size_t>(width * height) * 4, 255);

    // The route from above (x right, z up the picture), fitted with a margin.
    std::vector<eng::Vec2> route;
    for (const RoutePoint& p : level.centreLine) route.emplace_back(p.position.x, p.position.z);
    eng::Vec2 lo(1e9f), hi(-1e9f);
    for (const eng::Vec2& p : route) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float margin = 10.0f;
    // At least 1 per axis, so a route straight along x or z does not divide by zero. A 360 by 100
    // route in a 200 by 120 picture gets scale min(0.5, 1) = 0.5 and offset (10, 35).
    const eng::Vec2 span = glm::max(hi - lo, eng::Vec2(1.0f));
    const float scale = std::min((static_cast<float>(width) - 2 * margin) / span.x,
                                 (static_cast<float>(height) - 2 * margin) / span.y);
    const eng::Vec2 offset =
        (eng::Vec2(static_cast<float>(width), static_cast<float>(height)) - span * scale) * 0.5f;
    std::vector<eng::Vec2> px;
    for (const eng::Vec2& p : route) {
        const eng::Vec2 q = offset + (p - lo) * scale;
        px.emplace_back(q.x, static_cast<float>(height) - q.y);
    }
    const float road = std::clamp(level.roadWidth * scale, 3.0f, 7.0f);

    // The distance to the route, worked out only near each of its segments.
    std::vector<float> distance(static_cast<size_t>(width * height), 1e9f);
    // Must stay beyond the kerb's outer fade, which ends at half the road plus 2 pixels; pixels
    // outside the boxes keep 1e9 and show plain ground.
    const float reach = road * 0.5f + 3.0f;
    for (size_t i = 1; i < px.size(); ++i) {
        const eng::Vec2 a = px[i - 1], b = px[i];
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float& d = distance[static_cast<size_t>(y * width + x)];
                // The minimum lets joints and crossings merge whatever the segment order.
                d = std::min(
                    d, segmentDistance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, a, b));
            }
    }
    const Rgb ground = groundOf(level.terrain.style);
    const Rgb dirt{0.52f, 0.40f, 0.29f}, kerb{0.92f, 0.90f, 0.86f};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const eng::Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float d = distance[static_cast<size_t>(y * width + x)];
            // A gentle shade from the top left, so the ground is not flat.
            const float light =
                1.08f - 0.16f * (p.x / static_cast<float>(width) + p.y / static_cast<float>(height));
            Rgb c{ground.r * light, ground.g * light, ground.b * light};
            const float half = road * 0.5f;
            auto blend = [&](Rgb over, float cover) {
                cover = std::clamp(cover, 0.0f, 1.0f);
                c = {c.r + (over.r - c.r) * cover, c.g + (over.g - c.g) * cover,
                     c.b + (over.b - c.b) * cover};
            };
            // Kerb first, then dirt over it, leaves the kerb as a rim. With half = 2, dirt is
            // solid up to d = 1.5 and gone at 2.5, while kerb fades out between 3 and 4.
            blend(kerb, half + 1.5f - d + 0.5f);
            blend(dirt, half - d + 0.5f);
            uint8_t* o = &pic->rgba[static_cast<size_t>(y * width + x) * 4];
            // The clamp is needed because the shade can exceed 1: snow's blue 0.95 times nearly
            // 1.08 would overflow the byte.
            o[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
            o[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
            o[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
            o[3] = 255;
        }
    }
    // The start, a green dot, and the finish, a chequered square.
    auto dot = [&](eng::Vec2 at, float r, auto colourAt) {
        for (int y = std::max(0, static_cast<int>(at.y - r - 1));
             y < std::min(height, static_cast<int>(at.y + r + 2)); ++y)
            for (int x = std::max(0, static_cast<int>(at.x - r - 1));
                 x < std::min(width, static_cast<int>(at.x + r + 2)); ++x) {
                const eng::Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Tested per axis, so both marks come out square.
                if (std::abs(p.x - at.x) > r || std::abs(p.y - at.y) > r) continue;
                const Rgb c = colourAt(x, y);
                uint8_t* o = &pic->rgba[static_cast<size_t>(y * width + x) * 4];
                o[0] = static_cast<uint8_t>(c.r * 255.0f);
                o[1] = static_cast<uint8_t>(c.g * 255.0f);
                o[2] = static_cast<uint8_t>(c.b * 255.0f);
            }
    };
    // An empty route leaves bare ground; a single point gets marks but no road. Where the ends
    // meet, the finish covers the start.
    if (!px.empty()) {
        dot(px.front(), 4.0f, [](int, int) { return Rgb{0.28f, 0.72f, 0.34f}; });
        dot(px.back(), 5.0f, [](int x, int y) {
            return ((x / 3 + y / 3) % 2 == 0) ? Rgb{0.05f, 0.05f, 0.05f} : Rgb{1.0f, 1.0f, 1.0f};
        });
    }
    return pic;
}

}  // namespace content
