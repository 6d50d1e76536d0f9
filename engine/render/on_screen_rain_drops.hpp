#pragma once
// Rain drops running down the screen, drawn over the 3D view (after the
// image effects, before the widgets) while the component is live on an
// active object.
//
// Each drop appears at a random spot, grows, slides down a little and fades
// out over its lifetime, then starts again elsewhere. Drops follow the game
// clock, so they stop with it.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class OnScreenRainDrops : public Behaviour<OnScreenRainDrops> {
public:
    static constexpr std::string_view kTypeName = "OnScreenRainDrops";
    using LiveList = OnScreenRainDrops;  // the renderer reads the live ones from their list

    int dropCount = 28;
    float minSize = 0.02f;  // radius, fraction of the screen height
    float maxSize = 0.055f;
    float lifetime = 2.5f;  // seconds
    float slide = 0.12f;    // fraction of the screen height slid over a lifetime
    Vec4 color{0.85f, 0.9f, 1.0f, 0.55f};
    unsigned seed = 7;

    struct Drop {
        Vec2 center;   // 0..1 of the screen, origin top-left
        float radius;  // fraction of the screen height
        float alpha;   // 0..1
    };
    // The drops at game time `time` (seconds).
    std::vector<Drop> dropsAt(double time) const;
};

}  // namespace eng
