#pragma once
// ChangeCamera: one camera zone along a route; the zone is the trigger
// volume of its own object.
//
// When the vehicle tagged "Player" enters the zone ("Trigger Enter" is
// logged), an inner zone (isInnerCamera) switches the follow camera to the
// first-person view; any other zone switches it to the third-person view,
// sets its minimum field of view to FieldOfView at once and starts gliding
// its distance and height to the zone's `distance` and `height`. When the
// vehicle leaves ("Trigger Exit"), an inner zone keeps the first-person
// view; any other zone selects the third-person view, sets the minimum
// field of view to 50 and glides distance and height back to the vehicle's
// own CarCameraSettings. Objects with another tag change nothing and log
// nothing.
//
// The glide, every frame while it runs: distance and height each close the
// fraction dt x 10 (at most all) of their remaining gap, so a frame of
// 0.1 s or more lands on the targets. It keeps running after the vehicle
// has left the zone, until both are within kGlideDone of the targets; then
// they are set to the targets exactly and it ends. Only one glide runs at a
// time: a zone that starts one ends every other zone's, so the latest zone
// entered or left decides where the camera goes (two zones pulling each
// frame would hold the camera between them for good). A zone taken out of
// play (its level's group switched off) ends its glide too.
//
// The follow camera is the CarFollowCamera on (or under) the gameplay
// controller's FollowCamObject; the vehicle is its CurrentVehicle. The
// controller is found when the zone is first enabled, unless set.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class CarFollowCamera;
}
namespace game {
class GamePlayController;
}

namespace controls {

class ChangeCamera : public eng::Behaviour<ChangeCamera> {
public:
    static constexpr std::string_view kTypeName = "ChangeCamera";
    // The minimum field of view outside every zone.
    static constexpr float kOutsideFieldOfView = 50.0f;
    // A glide this close (metres) to its targets is done.
    static constexpr float kGlideDone = 1e-3f;

    ChangeCamera();
    ChangeCamera(const ChangeCamera& other);
    ~ChangeCamera() override;

    eng::Ref<game::GamePlayController> gpController;
    bool isInnerCamera = false;
    float distance = 0.0f;
    float height = 0.0f;
    float FieldOfView = 0.0f;
    float NewDistance = 0.0f;
    float NewHeight = 0.0f;
    float NewFieldOfView = 0.0f;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(eng::SceneObject& other) override;
    void onTriggerExit(eng::SceneObject& other) override;
    void update() override;

    // Whether this zone's distance and height glide is running.
    bool gliding() const { return changeCamera; }

private:
    eng::CarFollowCamera* followCamera() const;
    void startGlide();

    bool changeCamera = false;
};

}  // namespace controls
