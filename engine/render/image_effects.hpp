#pragma once
// Image effects on a camera: the renderer applies every enabled effect on an
// active object that belongs to the camera (the camera's object or one of its
// children) to that camera's picture. Enabled / disabled with the component's
// own switch (setEnabled). The live ones are on the engine's live lists,
// which the renderer reads instead of looking through the camera's objects.
#include <string_view>

#include "engine/core/component.hpp"

namespace eng {

class GrayscaleEffect : public Behaviour<GrayscaleEffect> {
public:
    static constexpr std::string_view kTypeName = "GrayscaleEffect";
    using LiveList = GrayscaleEffect;
    float amount = 1.0f;  // 0 colour, 1 grey
};

class BlurEffect : public Behaviour<BlurEffect> {
public:
    static constexpr std::string_view kTypeName = "BlurEffect";
    using LiveList = BlurEffect;
    int iterations = 2;
    float spread = 0.6f;
};

}  // namespace eng
