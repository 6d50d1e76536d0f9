#pragma once
// The sparkle of a coin taken: a burst of small bright stars that fly out
// from where the coin hung, turn and shrink away over `life` seconds.
//
// Put it on an object whose children are the stars (made by addStars); the
// object is shown only while a burst plays. burst(at) moves it there and
// starts over, so one sparkle serves every coin of a level.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {
class Scene;
}

namespace content {

class CoinSparkle : public eng::Behaviour<CoinSparkle> {
public:
    static constexpr std::string_view kTypeName = "CoinSparkle";

    float life = 0.5f;   // seconds a burst plays
    float reach = 1.1f;  // metres the stars fly out
    float starSize = 0.18f;

    // Makes `count` star children on `sparkle`'s object, in gold and white.
    static void addStars(eng::Scene& scene, CoinSparkle& sparkle, int count = 8);

    void burst(const eng::Vec3& at);
    bool playing() const { return age_ < life; }

    void update() override;

private:
    void place();
    float age_ = 1e9f;
};

}  // namespace content
