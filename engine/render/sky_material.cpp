/*
 * Builds each preset sky as a set of named material properties. One switch case supplies the name,
 * the three gradient colours and the star strength, then the lines after it add what does not
 * depend on the preset. Every call makes a new material object, so nothing is cached between
 * calls.
 */
#include "engine/render/sky_material.hpp"

namespace eng {

std::shared_ptr<SkyMaterial> SkyMaterial::create(SkyPreset preset, bool withTint) {
    auto m = std::make_shared<SkyMaterial>();
    // There is no default case: a value outside the enum would skip to the shared lines below and
    // return without a name or gradient colours from here, so a new preset needs its own case.
    switch (preset) {
        case SkyPreset::Day:
            m->setName("DaySky");
            m->setColor("_SkyColor", rgba255(66, 135, 222));
            m->setColor("_HorizonColor", rgba255(190, 218, 240));
            m->setColor("_GroundColor", rgba255(120, 126, 110));
            m->setFloat("_Stars", 0.0f);
            break;
        case SkyPreset::Sunset:
            m->setName("SunsetSky");
            m->setColor("_SkyColor", rgba255(70, 80, 150));
            m->setColor("_HorizonColor", rgba255(250, 150, 80));
            m->setColor("_GroundColor", rgba255(90, 70, 70));
            m->setFloat("_Stars", 0.1f);
            break;
        case SkyPreset::Night:
            m->setName("NightSky");
            m->setColor("_SkyColor", rgba255(6, 10, 30));
            m->setColor("_HorizonColor", rgba255(28, 38, 70));
            m->setColor("_GroundColor", rgba255(10, 12, 18));
            m->setFloat("_Stars", 1.0f);
            break;
        case SkyPreset::Rain:
            m->setName("RainSky");
            m->setColor("_SkyColor", rgba255(105, 112, 122));
            m->setColor("_HorizonColor", rgba255(160, 164, 170));
            m->setColor("_GroundColor", rgba255(80, 84, 88));
            m->setFloat("_Stars", 0.0f);
            // Day, Sunset and Night never set "_Clouds", while Hazy sets it to 0, so a missing
            // property and a zero both occur.
            m->setFloat("_Clouds", 0.85f);
            m->setColor("_CloudColor", rgba255(128, 132, 140));
            break;
        case SkyPreset::Hazy:
            m->setName("HazySky");
            m->setColor("_SkyColor", rgba255(132, 170, 212));
            m->setColor("_HorizonColor", rgba255(226, 228, 222));
            m->setColor("_GroundColor", rgba255(150, 150, 134));
            m->setFloat("_Stars", 0.0f);
            m->setFloat("_Clouds", 0.0f);
            break;
        case SkyPreset::BrokenCloud:
            m->setName("BrokenCloudSky");
            m->setColor("_SkyColor", rgba255(40, 110, 210));
            m->setColor("_HorizonColor", rgba255(170, 205, 238));
            m->setColor("_GroundColor", rgba255(112, 122, 104));
            m->setFloat("_Stars", 0.0f);
            m->setFloat("_Clouds", 0.5f);
            m->setColor("_CloudColor", rgba255(250, 250, 252));
            break;
    }
    m->setColor("_Color", Vec4(1.0f));
    // Neutral is 0.5 because the tint is doubled when applied: a channel of 105 stays 105 × 0.5 ×
    // 2 = 105, whereas 1.0 would double it.
    if (withTint) m->setColor("_Tint", kNeutralTint);
    return m;
}

}  // namespace eng
