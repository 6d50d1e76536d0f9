#pragma once
// Plays a list of textures on its object's surface as a looping frame
// animation: rippling water, a flickering sign.
//
// When first enabled it takes the object's MeshRenderer and gives it a
// material of its own (a copy), so other objects drawn with the same
// material keep theirs. Each frame the main texture ("_MainTex") of that
// material becomes frames[i], i = floor(game time × framesPerSecond) modulo
// the number of frames: the animation is tied to the game clock, not to
// when the object appeared, and stops when the clock stops.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"

namespace eng {
class MeshRenderer;
}

namespace game {

class TextureVideo : public eng::Behaviour<TextureVideo> {
public:
    static constexpr std::string_view kTypeName = "TextureVideo";

    // Texture names (see eng::Material); at least one.
    std::vector<std::string> frames;
    float framesPerSecond = 10.0f;

    // The frame shown now (-1 before the first update).
    int currentFrame() const { return current_; }

    void onEnable() override;
    void update() override;

private:
    eng::MeshRenderer* renderer_ = nullptr;
    int current_ = -1;
};

}  // namespace game
