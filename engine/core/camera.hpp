#pragma once
// A camera: the renderer draws the scene from every enabled camera on an
// active object, lowest depth first. Headless runs keep the data and draw
// nothing.
//
//  - fieldOfView is vertical, in degrees.
//  - mirrored renders the picture flipped left to right (the projection is
//    negated on x and the triangle winding inverted while it renders).
//  - A camera with a viewport smaller than the screen draws into that part
//    (x, y, width, height in 0..1 of the screen, origin bottom-left).
//  - targetTexture, when set, makes the camera draw into a texture of that
//    name instead of the screen, at its viewport's size in pixels; an
//    image widget whose sprite has that name shows the picture (a mirror).
//  - pictureHolds above 0 (a modal dialogue covers the view): the renderer
//    draws the camera's view once into a picture of its own and shows that
//    picture again each frame instead of drawing the scene behind the
//    dialogue (not for cameras drawing into textures or with image effects).
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Camera : public Behaviour<Camera> {
public:
    static constexpr std::string_view kTypeName = "Camera";
    using LiveList = Camera;  // the renderer reads the live ones from their list

    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int depth = 0;
    bool mirrored = false;
    Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    Vec4 clearColor{0.45f, 0.62f, 0.85f, 1.0f};
    std::string targetTexture;
    int pictureHolds = 0;
};

}  // namespace eng
