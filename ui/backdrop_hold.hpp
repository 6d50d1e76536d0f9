#pragma once
// Put on a full-screen modal dialogue: while it is live, the cameras that
// draw into the window keep the picture they drew as it appeared
// (Camera::pictureHolds), so the 3D scene behind the dialogue costs one
// frame instead of every frame. The cameras draw live again when it goes.
#include <string_view>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class BackdropHold : public eng::Behaviour<BackdropHold> {
public:
    static constexpr std::string_view kTypeName = "BackdropHold";
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<eng::Ref<eng::Camera>> held_;
};

}  // namespace game
