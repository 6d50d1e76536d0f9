/*
 * Follows a target from behind or sits at its eye point, with all the work done once per frame in
 * lateUpdate. The third-person view glides towards a spot behind the target, is pulled in front of
 * obstacles, takes aim, and only then gets the shake offset. smoothed_ keeps the glide position
 * free of pull-in and shake, so neither feeds back into the next frame. setTarget arms a snap that
 * skips the glide on the next frame with a live target.
 */
#include "engine/vehicles/car_follow_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/vehicles/car_camera_settings.hpp"
#include "engine/vehicles/car_controller.hpp"

namespace eng {
namespace {

// The target's heading as a flat unit vector (its forward, levelled; a
// target pointing straight up or down keeps the heading of its yaw).
Vec3 flatForward(const SceneObject& o) {
    const Vec3 f = o.forward();
    if (f.x * f.x + f.z * f.z < 1e-8f) return angleAxis(toEuler(o.rotation()).y, axis::up) * axis::forward;
    return glm::normalize(Vec3(f.x, 0.0f, f.z));
}

// In km/h, as the field of view scaling expects; a target with neither component counts as
// standing still.
float speedOf(const SceneObject& o) {
    if (auto* car = o.get<CarPhysicsController>()) return car->speed();
    if (auto* rb = o.get<RigidBody>()) return glm::length(rb->velocity()) * 3.6f;
    return 0.0f;
}

bool belongsTo(const SceneObject* o, const SceneObject& owner) {
    for (; o; o = o->parent()) {
        if (o == &owner) return true;
    }
    return false;
}

}  // namespace

// The settings are copied once, so later edits to them have no effect until the target is set
// again. A target without settings keeps the previous values.
void CarFollowCamera::setTarget(SceneObject* t) {
    target_ = t;
    snap_ = true;
    if (!t) return;
    if (auto* settings = t->get<CarCameraSettings>()) {
        distance = settings->distance;
        height = settings->height;
        firstPersonOffset = settings->eyePoint;
    }
}

// A critically damped spring: it closes in without swinging past a resting goal, and carries its
// speed in velocity between calls. With smoothTime 0.2 and dt 0.02, omega is 10, x is 0.2 and
// decay about 0.82; from rest 1 m away it moves just 0.017 m in the first step. A zero dt changes
// nothing.
Vec3 CarFollowCamera::smoothDamp(const Vec3& current, const Vec3& wanted, Vec3& velocity, float smoothTime,
                                 float dt) {
    if (dt <= 0.0f) return current;
    const float omega = 2.0f / std::max(smoothTime, 1e-4f);
    const float x = omega * dt;
    // exp(-x), close enough for every step a frame makes.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - wanted;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return wanted + (change + temp) * decay;
}

Vec3 CarFollowCamera::pulledIn(const SceneObject& target, const Vec3& pivot, const Vec3& wanted) {
    PhysicsWorld* physics = PhysicsWorld::find(engine());
    if (!physics) return wanted;
    const Vec3 ray = wanted - pivot;
    const float length = glm::length(ray);
    if (length < 1e-3f) return wanted;
    const Vec3 dir = ray / length;
    // Gathered over the whole segment, since the casts below each cover a part of it.
    pullInRays_.gather(*physics, pivot, wanted);
    Vec3 place = wanted;
    float from = 0.0f;
    // Skip the target's own colliders (a hull the pivot sits in, a rider).
    for (int tries = 0; tries < 4 && from < length; ++tries) {
        RaycastHit hit;
        if (!pullInRays_.raycast(pivot + dir * from, dir, length - from, &hit)) break;
        if (belongsTo(hit.object, target)) {
            // from is the distance already cleared along the ray; the extra 0.05 puts the next
            // start beyond the surface just hit.
            from += hit.distance + 0.05f;
            continue;
        }
        // If a hull was skipped up to 0.95 and the next hit is 2.05 further, the wall is at 3.0,
        // and a wallMargin of 0.3 puts the camera at 2.7. The 0.5 floor keeps it off the pivot,
        // and the min below stops that floor from pushing it past the wanted spot.
        const float reach = std::max(from + hit.distance - wallMargin, 0.5f);
        place = pivot + dir * std::min(reach, length);
        break;
    }
    // The list is good for this frame's casts only.
    pullInRays_.clear();
    return place;
}

void CarFollowCamera::shake(float strength) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    // What is left of the running shake, fading linearly. Halfway through a 0.8 shake 0.4 is left,
    // so a new 0.3 is ignored and 0.5 restarts it.
    const float left = shakeSeconds > 0.0f ? shakeStrength_ * (1.0f - shakeAge_ / shakeSeconds) : 0.0f;
    if (strength <= left) return;
    shakeStrength_ = strength;
    shakeAge_ = 0.0f;
}

void CarFollowCamera::lateUpdate() {
    SceneObject* t = target_.get();
    if (!t) return;
    const float dt = engine().clock().deltaTime();
    SceneObject& self = object();
    const Vec3 heading = flatForward(*t);
    shakeOffset_ = Vec3(0.0f);

    if (cameraSwitchView == 1) {
        self.setPosition(t->transformPoint(firstPersonOffset));
        self.setRotation(t->rotation());
        fieldOfView_ = firstPersonFieldOfView;
        // Leaving the first-person view glides out from the eye point.
        smoothed_ = self.position();
        velocity_ = Vec3(0.0f);
    } else {
        const Vec3 wanted = t->position() - heading * distance + axis::up * height;
        if (snap_) {
            smoothed_ = wanted;
            velocity_ = Vec3(0.0f);
        } else {
            smoothed_ = smoothDamp(smoothed_, wanted, velocity_, smoothTime, dt);
        }
        const Vec3 pivot = t->position() + axis::up * lookAtHeight;
        // Only the object gets the pulled-in place, so the view returns to the glide path as soon
        // as the obstacle is gone.
        self.setPosition(pulledIn(*t, pivot, smoothed_));
        self.lookAt(pivot + heading * lookAhead);
        // The jolt moves the camera after it took aim, so the whole view
        // jumps; two unrelated rates keep it from reading as a wobble.
        if (shakeStrength_ > 0.0f && shakeAge_ < shakeSeconds) {
            const float fade = 1.0f - shakeAge_ / shakeSeconds;
            // Squaring the fade makes the jolt die quickly: halfway through, a quarter of the
            // amplitude is left.
            const float a = shakeAmplitude * shakeStrength_ * fade * fade;
            constexpr float kTwoPi = 6.2831853f;
            shakeOffset_ = axis::up * (a * std::sin(shakeAge_ * kTwoPi * 13.0f)) +
                           self.right() * (0.6f * a * std::sin(shakeAge_ * kTwoPi * 9.0f + 1.0f));
            self.setPosition(self.position() + shakeOffset_);
        }
        const float lo = minimumFieldOfView, hi = std::max(minimumFieldOfView, maximumFieldOfView);
        // A minimum of 60 and 0.1 per km/h give 68 at 80 km/h. hi is at least lo, as std::clamp
        // needs.
        fieldOfView_ = std::clamp(minimumFieldOfView + speedOf(*t) * fieldOfViewPerKmh, lo, hi);
    }
    // Runs in both views, so a shake started in first person does not wait for the switch back.
    if (shakeStrength_ > 0.0f) {
        shakeAge_ += dt;
        if (shakeAge_ >= shakeSeconds) shakeStrength_ = 0.0f;
    }
    snap_ = false;
    if (auto* cam = getComponent<Camera>()) {
        cam->fieldOfView = fieldOfView_;
        cam->nearClip = cameraSwitchView == 1 ? firstPersonNearClip : thirdPersonNearClip;
    }
}

}  // namespace eng
