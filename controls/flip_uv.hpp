#pragma once
// FlipUV: renders `_camera` mirror-inverted left to right, as a mirror
// shows the world: while the component is enabled the camera's picture is
// drawn with its projection negated on x and the triangle winding inverted
// for back-face culling (Camera::mirrored, which the renderer applies on
// every render of that camera); disabling it restores the plain picture.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class Camera;
}

namespace controls {

class FlipUV : public eng::Behaviour<FlipUV> {
public:
    static constexpr std::string_view kTypeName = "FlipUV";

    FlipUV();
    FlipUV(const FlipUV& other);
    ~FlipUV() override;

    eng::Ref<eng::Camera> _camera;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace controls
