#include "engine/vehicles/car_follow_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/car_camera_settings.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace eng {
namespace {

float headingOf(const SceneObject& o) {
    const Vec3 f = o.forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return toEuler(o.rotation()).y;
    return glm::degrees(std::atan2(f.x, f.z));
}

float lerpAngle(float from, float to, float t) {
    return from + signedDegrees(to - from) * std::clamp(t, 0.0f, 1.0f);
}

float speedOf(const SceneObject& o) {
    if (auto* car = o.get<CarPhysicsController>()) return car->speed();
    if (auto* rb = o.get<RigidBody>()) return glm::length(rb->velocity()) * 3.6f;
    return 0.0f;
}

}  // namespace

void CarFollowCamera::setTarget(SceneObject* t) {
    target_ = t;
    snap_ = true;
    if (!t) return;
    if (auto* settings = t->get<CarCameraSettings>()) {
        distance = settings->distance;
        height = settings->height;
    }
}

void CarFollowCamera::lateUpdate() {
    SceneObject* t = target_.get();
    if (!t) return;
    const float dt = engine().clock().deltaTime();
    SceneObject& self = object();

    if (cameraSwitchView == 1) {
        self.setPosition(t->transformPoint(firstPersonOffset));
        self.setRotation(t->rotation());
        yaw_ = headingOf(*t);
        currentHeight_ = t->position().y + height;
    } else {
        const float wantedYaw = headingOf(*t);
        const float wantedHeight = t->position().y + height;
        if (snap_) {
            yaw_ = wantedYaw;
            currentHeight_ = wantedHeight;
        } else {
            yaw_ = lerpAngle(yaw_, wantedYaw, rotationDamping * dt);
            currentHeight_ += (wantedHeight - currentHeight_) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
        }
        Vec3 p = t->position() - (angleAxis(yaw_, axis::up) * axis::forward) * distance;
        p.y = currentHeight_;
        self.setPosition(p);
        self.lookAt(t->position() + axis::up * lookAtHeight);
    }
    snap_ = false;

    const float lo = minimumFieldOfView, hi = std::max(minimumFieldOfView, maximumFieldOfView);
    fieldOfView_ = std::clamp(minimumFieldOfView + speedOf(*t) * fieldOfViewPerKmh, lo, hi);
    if (auto* cam = getComponent<Camera>()) cam->fieldOfView = fieldOfView_;
}

}  // namespace eng
