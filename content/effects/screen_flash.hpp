#pragma once
// A full-screen flash: when its object is shown it starts opaque, fades out
// over `duration` real seconds (so it also runs with the game clock stopped)
// and hides its object again, ready to be shown the next time.
#include <string_view>

#include "engine/core/component.hpp"

namespace content {

class ScreenFlash : public eng::Behaviour<ScreenFlash> {
public:
    static constexpr std::string_view kTypeName = "ScreenFlash";
    float duration = 0.6f;
    float startAlpha = 1.0f;
    // When false the flash stays at full strength until hidden by others.
    bool hideWhenDone = true;

    void onEnable() override;
    void update() override;

private:
    float elapsed_ = 0.0f;
};

}  // namespace content
