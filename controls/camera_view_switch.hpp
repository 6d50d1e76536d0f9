#pragma once
// CameraViewSwitch: the player's switch between the follow camera's
// third-person and first-person views, by the C key or a button bound to
// SwitchCameraView (a camera zone may switch the view again when the
// vehicle enters or leaves it).
//
// It also keeps the rear-view mirror in step with the view, every late
// update: the mirror's camera object and its picture on the heads-up
// display (`mirror`) are active exactly while the first-person view is
// shown, so the mirror costs nothing in the third-person view. While it is
// shown, the mirror's camera draws a new picture every mirrorInterval
// frames (the picture stays between them): a mirror seen out of the corner
// of the eye needs no more, and the frame keeps its pace.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace eng {
class CarFollowCamera;
}

namespace controls {

class CameraViewSwitch : public eng::Behaviour<CameraViewSwitch> {
public:
    static constexpr std::string_view kTypeName = "CameraViewSwitch";

    CameraViewSwitch();
    CameraViewSwitch(const CameraViewSwitch& other);
    ~CameraViewSwitch() override;

    eng::Ref<eng::CarFollowCamera> followCamera;
    eng::Ref<eng::SceneObject> mirror;        // the mirror's picture on the heads-up display
    eng::Ref<eng::SceneObject> mirrorCamera;  // the object of the camera that draws it
    int mirrorInterval = 2;

    static void declareOperations(eng::Operations<CameraViewSwitch>& ops);
    // First person from any other view, third person from first person.
    void SwitchCameraView();

    void update() override;
    void lateUpdate() override;

private:
    int mirrorFrame_ = 0;
};

}  // namespace controls
