#pragma once
// A headlight beam drawn in proportion to how dark the scene is around the
// vehicle: put it on the object of a spot Light (a headlight cone). Its
// light's intensity follows fullIntensity × darkness, where darkness is
//
//   1 − (the sun's intensity × its visibility), clamped to 0..1
//
// (none in full sunshine, about half in rain with the sun at half, all of
// it at dusk and at night), and 1 whenever something solid lies over the
// lamp within roofReach metres (a tunnel, a mine). The vehicle's own
// switching of its beams is untouched: this only sets how bright a beam
// that is on shines. Changes are followed over `fade` seconds, so a beam
// does not flicker under a passing beam or a swinging log. Without a sky
// in the scene the beam shines in full.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/light.hpp"
#include "engine/render/procedural_sky.hpp"

namespace content {

class BeamByDarkness : public eng::Behaviour<BeamByDarkness> {
public:
    static constexpr std::string_view kTypeName = "BeamByDarkness";

    float fullIntensity = 1.0f;
    float roofReach = 14.0f;
    float fade = 0.3f;
    eng::Ref<eng::ProceduralSky> sky;  // found at start when left empty

    // The darkness of open ground under `sky` (null: dark).
    static float openDarkness(const eng::ProceduralSky* sky);
    // The darkness the beam shines with now (after fading).
    float darkness() const { return darkness_; }

    void onEnable() override;
    void start() override;
    void update() override;

private:
    float target() const;
    void apply();

    float darkness_ = 1.0f;
    bool fresh_ = true;
};

}  // namespace content
