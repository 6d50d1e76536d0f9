#pragma once
// Gradient sky materials: the scene's sky (RenderSettings::skybox) is drawn
// behind everything as a vertical gradient from "_GroundColor" below the
// horizon through "_HorizonColor" to "_SkyColor" overhead, with stars
// ("_Stars", 0..1) and the sun disc of the procedural sky when it is up.
//
// "_Tint" multiplies the whole sky with the usual sky-tint convention:
// a tint of mid grey (0.5) leaves the colours as they are, brighter tints
// brighten, darker ones darken (colour × tint × 2). Materials made with
// withTint = false have no "_Tint" at all (code that tints a sky asks
// hasProperty("_Tint") first).
//
// Presets: Day (clear blue, sun), Hazy (pale, milky sky with a wide white
// horizon), BrokenCloud (deep blue with scattered white clouds), Sunset
// (orange horizon), Night (dark blue with stars), Rain (grey overcast).
#include <memory>

#include "engine/render/material.hpp"

namespace eng {

enum class SkyPreset { Day, Sunset, Night, Rain, Hazy, BrokenCloud };

class SkyMaterial : public Material {
public:
    using Material::Material;

    static std::shared_ptr<SkyMaterial> create(SkyPreset preset, bool withTint = true);

    // The neutral tint (no change to the colours).
    static constexpr Vec4 kNeutralTint{0.5f, 0.5f, 0.5f, 0.5f};
};

}  // namespace eng
