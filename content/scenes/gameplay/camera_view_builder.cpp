// The player's camera views in the gameplay scene: the view switch (C key
// and a heads-up button) and the rear-view mirror of the first-person view,
// a mirrored camera looking back from above the driver that draws into a
// texture shown at the top of the heads-up display.
#include "content/scenes/gameplay/scene_parts.hpp"
#include "content/ui_kit.hpp"
#include "controls/camera_view_switch.hpp"
#include "controls/flip_uv.hpp"
#include "engine/core/camera.hpp"
#include "engine/vehicles/car_follow_camera.hpp"
#include "engine/widgets/image.hpp"

namespace content::gameplay {

namespace {
// The mirror's picture: its share of the screen (its pixels at 1280 x 720)
// and its place on the 1280 x 720 reference of the heads-up display.
constexpr eng::Vec4 kMirrorViewport{0.0f, 0.0f, 0.3f, 0.14f};
constexpr eng::Vec2 kMirrorSize{384.0f, 101.0f};
}  // namespace

void buildCameraViews(eng::Scene& scene, BuildState& state, eng::SceneObject& hud) {
    eng::SceneObject* follow = state.followCamera;
    if (!follow) return;

    // Above the driver's eye, looking back and a little down over the
    // vehicle's own body.
    eng::SceneObject& mirrorCamera = scene.create("RearViewCamera", follow);
    mirrorCamera.setLocalPosition({0.0f, 0.8f, 0.0f});
    mirrorCamera.setLocalEulerAngles({6.0f, 180.0f, 0.0f});
    auto& camera = mirrorCamera.add<eng::Camera>([](eng::Camera& c) {
        c.fieldOfView = 40.0f;
        c.nearClip = 0.5f;
        c.farClip = 150.0f;
        c.depth = 1;
        c.viewport = kMirrorViewport;
        c.targetTexture = "RearViewMirror";
    });
    mirrorCamera.add<controls::FlipUV>([&](controls::FlipUV& f) { f._camera = &camera; });
    mirrorCamera.setActive(false);

    eng::SceneObject& frame = content::ui::panel(hud, "RearViewMirror", {0.5f, 1.0f}, kMirrorSize + 12.0f,
                                                 {0.0f, -104.0f}, {0.08f, 0.08f, 0.09f, 0.95f});
    frame.get<eng::ui::Image>()->raycastTarget = false;
    // Upright, below the level's name and the fuel gauge.
    content::ui::portrait(frame, {0.5f, 1.0f}, {0.0f, -250.0f});
    eng::SceneObject& glass = content::ui::panel(frame, "Glass", {0.5f, 0.5f}, kMirrorSize, {0.0f, 0.0f},
                                                 content::ui::colors::white);
    auto* image = glass.get<eng::ui::Image>();
    image->sprite = camera.targetTexture;
    image->raycastTarget = false;
    frame.setActive(false);

    auto& views =
        scene.create("CameraViews").add<controls::CameraViewSwitch>([&](controls::CameraViewSwitch& v) {
            v.followCamera = follow->get<eng::CarFollowCamera>();
            v.mirror = &frame;
            v.mirrorCamera = &mirrorCamera;
        });
    content::ui::button(hud, "CameraButton", "View", {1.0f, 1.0f}, {96, 84}, {-116, -20}, &views,
                        "SwitchCameraView", content::ui::colors::shade);
}

}  // namespace content::gameplay
