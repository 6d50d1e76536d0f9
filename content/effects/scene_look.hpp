#pragma once
// Sets the scene's sky and fog when the scene becomes active (the look
// settings are engine-wide; the scene that wakes owns them).
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/render/sky_material.hpp"

namespace content {

class SceneLook : public eng::Behaviour<SceneLook> {
public:
    static constexpr std::string_view kTypeName = "SceneLook";
    eng::SkyPreset sky = eng::SkyPreset::Day;
    bool fog = true;
    eng::Vec4 fogColor{0.72f, 0.8f, 0.88f, 1.0f};
    float fogStart = 80.0f;
    float fogEnd = 420.0f;
    void awake() override;
};

}  // namespace content
