#include "content/scenes/vehicle_look.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/scenes/gameplay/bicycle_look.hpp"
#include "content/scenes/gameplay/car_models.hpp"
#include "content/scenes/gameplay/motorbike_builder.hpp"
#include "content/scenes/gameplay/scene_parts.hpp"
#include "engine/core/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/screen.hpp"
#include "frontend/lock_controller.hpp"
#include "game/core/vehicle_controller.hpp"

namespace content {

using gameplay::visual;

eng::SceneObject& vehicleBody(eng::Scene& scene, eng::SceneObject& parent, const game::VehicleLook& d) {
    return carBody(scene, parent, d);
}

namespace {

// The garage's stand-in for a vehicle that is not a car: its hull as a box.
void hullBox(eng::Scene& scene, eng::SceneObject& parent, const game::VehicleLook& d) {
    eng::SceneObject& look = scene.create("Body", &parent);
    visual(scene, &look, "Chassis", eng::Mesh::box({d.hull.x, d.hull.y, d.hull.z}), {0, d.hull.y * 0.5f, 0},
           d.body, false);
}

}  // namespace

eng::Vec3 lampPosition(const game::VehicleLook& d, float side) {
    return carLampPosition(d, side);
}

eng::Vec3 wheelPosition(const game::VehicleLook& d, int i) {
    return carWheelPosition(d, i);
}

eng::SceneObject& tyre(eng::Scene& scene, eng::SceneObject& parent, const game::VehicleLook& d) {
    eng::SceneObject& w = visual(scene, &parent, "Tyre", eng::Mesh::cylinder(d.wheelRadius, 0.32f, 16),
                                 {0, 0, 0}, {0.08f, 0.08f, 0.08f, 1}, false);
    w.setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    return w;
}

eng::SceneObject& vehicleModel(eng::Scene& scene, eng::SceneObject* parent, const game::VehicleEntry& entry,
                               const std::string& name) {
    eng::SceneObject& model = scene.create(name, parent);
    if (entry.kind == game::VehicleKind::Motorbike) {
        gameplay::motorbikeLook(scene, model, entry.look);
        return model;
    }
    if (entry.kind == game::VehicleKind::Bicycle) {
        // As in play: the axles at the wheel radius above the turntable.
        eng::SceneObject& lifted = scene.create("Model", &model);
        lifted.setLocalPosition({0.0f, entry.look.wheelRadius, 0.0f});
        gameplay::bicycleLook(scene, lifted, entry.look);
        return model;
    }
    if (entry.kind != game::VehicleKind::Car) {
        eng::SceneObject& lifted = scene.create("Model", &model);
        lifted.setLocalPosition({0.0f, entry.look.wheelRadius, 0.0f});
        hullBox(scene, lifted, entry.look);
        for (float z : {-0.55f, 0.55f}) {
            eng::SceneObject& pivot = scene.create("Wheel", &lifted);
            pivot.setLocalPosition({0.0f, 0.0f, z});
            tyre(scene, pivot, entry.look);
        }
        return model;
    }
    // The body rides on the wheels as in play: lift it by the wheel radius
    // and the wheels' drop below their suspension tops.
    eng::SceneObject& lifted = scene.create("Model", &model);
    lifted.setLocalPosition({0.0f, entry.look.wheelRadius + kCarWheelRestDrop, 0.0f});
    vehicleBody(scene, lifted, entry.look);
    for (int i = 0; i < 4; ++i) {
        eng::SceneObject& pivot = scene.create(fmt::format("Wheel{}", i), &lifted);
        pivot.setLocalPosition(wheelPosition(entry.look, i) - eng::Vec3(0.0f, kCarWheelRestDrop, 0.0f));
        carWheel(scene, pivot, entry.look, i);
    }
    carStruts(scene, lifted, entry.look);
    return model;
}

// ---- the turntable

namespace {

// Keeps the turntable camera on the rectangle of its window widget (drawing
// only while the window is shown), or on the whole screen without one, and
// widens its view on a tall picture so the vehicle keeps its width.
//
// Full screen on a phone held upright (taller than wide) it frames the
// stand instead: the stand fills most of the width and the camera looks
// below it, so the vehicle stands large in the upper part of the screen,
// above the name, the price and the buttons stacked at the bottom.
class TurntableView : public eng::Behaviour<TurntableView> {
public:
    static constexpr std::string_view kTypeName = "TurntableView";
    static constexpr float kWideFieldOfView = 38.0f;  // vertical, on a 16:9 picture
    // Upright: the view's width against the 16:9 one's (smaller is closer),
    // and how far above the middle the vehicle stands (a share of half the height).
    static constexpr float kUprightZoom = 0.52f;
    static constexpr float kUprightLift = 0.2f;
    eng::Ref<eng::SceneObject> window;
    eng::Vec3 target{0.0f};  // the point the camera looks at on a landscape picture

    void lateUpdate() override {
        auto* camera = object().get<eng::Camera>();
        if (!camera) return;
        const eng::Vec2 screen = eng::ui::Screen::size();
        eng::Vec2 size = screen;
        if (window) {
            const bool shown = window->activeInHierarchy();
            camera->setEnabled(shown);
            if (!shown) return;
            const eng::ui::Rect r = eng::ui::RectTransform::of(*window).screenRect();
            // Viewports count from the bottom-left corner, screen rectangles from the top-left.
            camera->viewport = {r.x / screen.x, 1.0f - (r.y + r.height) / screen.y, r.width / screen.x,
                                r.height / screen.y};
            size = {r.width, r.height};
        }
        const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
        const float wide = 16.0f / 9.0f;
        const bool upright = !window && aspect < 1.0f;
        float fov = kWideFieldOfView;
        if (aspect < wide) {
            const float halfWidth =
                std::tan(glm::radians(kWideFieldOfView) * 0.5f) * wide * (upright ? kUprightZoom : 1.0f);
            fov = glm::degrees(2.0f * std::atan(halfWidth / aspect));
        }
        camera->fieldOfView = std::min(fov, 110.0f);
        // Looking lower by the angle that puts the target kUprightLift of
        // half the height above the middle.
        eng::SceneObject& o = object();
        const float distance = glm::length(target - o.position());
        const float drop =
            upright ? distance * kUprightLift * std::tan(glm::radians(camera->fieldOfView) * 0.5f) : 0.0f;
        o.lookAt(target - eng::Vec3(0.0f, drop, 0.0f));
    }
};

}  // namespace

Turntable turntable(eng::Scene& scene, eng::Vec3 origin, eng::SceneObject* window, eng::ui::Text* priceText,
                    eng::SceneObject* lockImage) {
    Turntable t;
    eng::SceneObject& stand = scene.create("VehicleStand");
    stand.setPosition(origin);
    t.stand = &stand;
    gameplay::visual(scene, &stand, "Disc", eng::Mesh::cylinder(3.2f, 0.16f, 40), {0, -0.08f, 0},
                     {0.22f, 0.24f, 0.28f, 1}, false);
    gameplay::visual(scene, &stand, "Rim", eng::Mesh::cylinder(3.35f, 0.1f, 40), {0, -0.14f, 0},
                     {0.96f, 0.62f, 0.12f, 1}, false);

    eng::SceneObject& models = scene.create("Vehicles");
    int index = 0;
    for (const game::VehicleEntry& entry : game::vehicleTable()) {
        eng::SceneObject& model =
            vehicleModel(scene, &models, entry, fmt::format("Vehicle{}_{}", index, entry.name));
        model.setPosition(origin);
        model.setEulerAngles({0.0f, 150.0f, 0.0f});
        model.add<game::VehicleController>([](game::VehicleController& v) { v.speed = 30.0f; });
        model.add<game::LockController>([&](game::LockController& l) {
            l.price = entry.price;
            l.prefix = std::string(entry.lockPrefix);
            l.id = entry.lockId;
            l.priceText = priceText;
            l.lockImage = lockImage;
        });
        model.setActive(false);
        t.vehicles.emplace_back(&model);
        ++index;
    }

    eng::SceneObject& cam = scene.create("TurntableCamera");
    // Looking a little below the vehicle's middle keeps it in the upper part
    // of the picture, clear of the labels along the bottom; from this far
    // the tallest car (the truck) fits under the title.
    cam.setPosition(origin + eng::Vec3(0.0f, 3.6f, -11.5f));
    cam.lookAt(origin + eng::Vec3(0.0f, 0.5f, 0.0f));
    cam.add<eng::Camera>([&](eng::Camera& c) {
        c.fieldOfView = 38.0f;
        c.depth = window ? 1 : 0;
        c.clearColor = {0.16f, 0.2f, 0.26f, 1.0f};
    });
    cam.add<TurntableView>([&](TurntableView& v) {
        v.window = window;
        v.target = origin + eng::Vec3(0.0f, 0.5f, 0.0f);
    });
    return t;
}

}  // namespace content
