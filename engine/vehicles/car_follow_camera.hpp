#pragma once
// The follow camera of the car package, on the camera's object (which also
// carries the Camera). Every late update it places its object behind and
// above `target` (third-person, view counter 0) or at the driver's eye point
// (first-person, view counter 1). Any view counter other than 1 shows the
// third-person view.
//
// Third person: the wanted place is `distance` behind the target along its
// heading and `height` above it; the camera follows that place smoothed
// like a critically damped spring (smoothTime: about the time it needs to
// close most of a gap), so a jump or a hard turn reads instead of being
// stuck to the screen. It looks at a point `lookAhead` metres ahead of the
// target and `lookAtHeight` above it, so the road ahead stays in view. It
// never sits inside the ground or a wall: a physics ray from that look
// point towards the camera pulls it in to just short of the first solid
// thing it meets (the target's own colliders do not count). The ray and its
// recasts past the target's colliders test a short list gathered round the
// segment with one bounds query, not the whole broadphase each.
//
// The field of view widens with the target's speed, never below
// minimumFieldOfView nor above maximumFieldOfView; the first-person view
// uses firstPersonFieldOfView. The target's CarCameraSettings may also
// give the driver's eye point.
//
// shake(strength) gives the third-person view a short jolt (a hard
// landing): the camera's place swings up and down by up to
// shakeAmplitude × strength metres and side to side by 0.6 of that, dying
// away over shakeSeconds. It moves
// the view only: the smoothed follow place is untouched, and the
// first-person view does not shake.
//
// Setting `target` makes the camera follow that vehicle and jump straight to
// its place behind it; when the target carries CarCameraSettings, distance
// and height are taken from it at that moment (other components may change
// them afterwards: camera zones glide them).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/segment_rays.hpp"

namespace eng {

class CarFollowCamera : public Behaviour<CarFollowCamera> {
public:
    static constexpr std::string_view kTypeName = "CarFollowCamera";

    int cameraSwitchView = 0;  // view counter: 0 third-person, 1 first-person
    float distance = 7.5f;
    float height = 3.2f;
    // Seconds the smoothed place needs to close most of a gap to the wanted one.
    float smoothTime = 0.25f;
    float minimumFieldOfView = 60.0f;
    float maximumFieldOfView = 70.0f;
    // Degrees of field of view added per km/h of the target's speed.
    float fieldOfViewPerKmh = 0.15f;
    float firstPersonFieldOfView = 75.0f;
    // Driver's eye point in the target's local axes, for the first-person view.
    Vec3 firstPersonOffset{0.0f, 1.1f, 0.3f};
    // The Camera's near clip in each view: in the first-person view the
    // vehicle's own cab, windscreen and rider around the eye are clipped away
    // so the road ahead shows over the bonnet.
    float firstPersonNearClip = 1.0f;
    float thirdPersonNearClip = 0.3f;
    // Where the third-person view looks: this high above the target's
    // origin and this far ahead of it along its heading.
    float lookAtHeight = 1.0f;
    float lookAhead = 4.0f;
    // How far short of a wall or the ground the camera stops when pulled in.
    float wallMargin = 0.3f;
    float shakeAmplitude = 0.22f;  // metres at strength 1
    float shakeSeconds = 0.4f;

    SceneObject* target() const { return target_.get(); }
    void setTarget(SceneObject* t);
    float fieldOfView() const { return fieldOfView_; }
    // Starts a shake of `strength` 0..1; a weaker one does not cut a stronger
    // one short.
    void shake(float strength);
    // The offset the shake gave the camera's place in the last late update.
    Vec3 shakeOffset() const { return shakeOffset_; }

    void lateUpdate() override;

    // One step of a critically damped spring from `current` towards `wanted`
    // over `dt` seconds; `velocity` carries the spring's state between steps.
    static Vec3 smoothDamp(const Vec3& current, const Vec3& wanted, Vec3& velocity, float smoothTime,
                           float dt);

private:
    Vec3 pulledIn(const SceneObject& target, const Vec3& pivot, const Vec3& wanted);

    // What lies round the pull-in ray, gathered once a frame for its casts.
    SegmentRays pullInRays_;

    Ref<SceneObject> target_;
    float fieldOfView_ = 60.0f;
    Vec3 smoothed_{0.0f};
    Vec3 velocity_{0.0f};
    bool snap_ = true;
    float shakeStrength_ = 0.0f;
    float shakeAge_ = 0.0f;
    Vec3 shakeOffset_{0.0f};
};

}  // namespace eng
