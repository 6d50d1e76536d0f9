// The outdoors in the real gameplay scene: birds and a breeze on a sunny
// level, rain when it rains, crickets at night, wind as the car climbs over
// its start, and rushing water at the rivers of Creek Crossing.
#include <gtest/gtest.h>

#include "common/base/saved_keys.hpp"
#include "content/register_scenes.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/testing/harness.hpp"
#include "game/core/ambience.hpp"
#include "game/core/game_play_controller.hpp"
#include "world/effects_controller.hpp"

namespace {

TEST(AmbiencePlay, TheOutdoorsFollowTheWeatherTheHourTheHeightAndTheWater) {
    eng::testing::Harness h;
    registerScenes(h.engine().scenes());
    h.store().setInt(game::keys::UnlockedLevelsCount, 2);
    h.store().setInt(game::keys::SelectedLevel, 1);  // Creek Crossing
    h.engine().scenes().load("Gameplay");
    game::Ambience* outdoors = nullptr;
    game::GamePlayController* gp = nullptr;
    for (int i = 0; i < 600 && !(outdoors && gp && gp->CurrentVehicle); ++i) {
        h.frame();
        outdoors = h.engine().findObjectOfType<game::Ambience>();
        gp = h.engine().findObjectOfType<game::GamePlayController>();
    }
    ASSERT_NE(outdoors, nullptr);
    auto* effects = h.engine().findObjectOfType<game::EffectsController>();
    ASSERT_TRUE(effects && gp && gp->CurrentVehicle);
    h.gameSeconds(1.0);

    // Water: the level in play carries its rivers' sound; the others are silent.
    int waterHere = 0, waterPlaying = 0;
    for (auto* s : h.engine().findObjectsOfType<eng::AudioSource>()) {
        if (s->clip != "AmbienceWater") continue;
        ++waterHere;
        if (s->isPlaying()) ++waterPlaying;
        EXPECT_TRUE(s->spatial) << "water is heard near the water";
    }
    EXPECT_GT(waterHere, 0) << "Creek Crossing has water";
    EXPECT_EQ(waterPlaying, waterHere);

    effects->StopRain();
    effects->Sunny();
    h.gameSeconds(1.5);
    EXPECT_FALSE(outdoors->night());
    EXPECT_EQ(outdoors->bedSource()->clip, "AmbienceDay");
    EXPECT_TRUE(outdoors->bedSource()->isPlaying());
    EXPECT_FALSE(outdoors->rainSource()->isPlaying());

    effects->Rainy();
    h.gameSeconds(1.5);
    EXPECT_TRUE(outdoors->rain());
    EXPECT_TRUE(outdoors->rainSource()->isPlaying());
    EXPECT_GT(outdoors->rainSource()->volume, outdoors->bedSource()->volume) << "rain covers the birds";

    effects->StopRain();
    effects->NightMode();
    h.gameSeconds(1.5);
    EXPECT_TRUE(outdoors->night());
    EXPECT_EQ(outdoors->bedSource()->clip, "AmbienceNight");
    EXPECT_TRUE(outdoors->bedSource()->isPlaying());

    // High over the start the ridge wind rises.
    EXPECT_FALSE(outdoors->ridgeSource()->isPlaying());
    eng::SceneObject& car = *gp->CurrentVehicle;
    for (int i = 0; i < 30; ++i) {
        car.setPosition(gp->Levels[1].StartingPosition->position() + eng::Vec3(0, 40, 0));
        h.frame();
    }
    EXPECT_FLOAT_EQ(outdoors->ridge(), 1.0f);
    EXPECT_TRUE(outdoors->ridgeSource()->isPlaying());
}

}  // namespace
