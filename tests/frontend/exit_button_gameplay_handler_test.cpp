// The gameplay exit dialogue leaves for the main-menu scene that the
// publisher's gameplay settings name, read when the dialogue opens.
#include "frontend/exit_button_gameplay_handler.hpp"

#include <gtest/gtest.h>

#include "common/base/saved_keys.hpp"
#include "engine/testing/harness.hpp"
#include "publisher/zelk_gameplay_settings.hpp"

TEST(ExitButtonGameplayHandler, YesLeavesForTheMainMenuNamedByTheGameplaySettings) {
    eng::testing::Harness h;
    // Set before the scene exists, and different from the name given to the dialogue below, so the
    // check can tell which of the two was used.
    game::ZELKGameplaySettings::SetMAIN_MENU_NAME("SeasonMenu");
    game::ExitButtonGameplayHandler* dialogue = nullptr;
    h.build([&](eng::Scene& s) {
        dialogue = &s.create("ExitDialogue")
                        .add<game::ExitButtonGameplayHandler>(
                            [](game::ExitButtonGameplayHandler& d) { d.GameplayExitSceneName = "MainMenu"; });
    });
    // By the end of this frame the dialogue must have taken the settings' name and slowed the
    // clock to 0.01.
    h.frame();
    EXPECT_EQ(dialogue->GameplayExitSceneName, "SeasonMenu");
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 0.01f);
    // Yes has to store the target scene and also return the clock to full speed.
    dialogue->ExitGameplayYesPressed();
    EXPECT_EQ(h.store().getString(game::keys::ZELKSceneToLoadName), "SeasonMenu");
    EXPECT_FLOAT_EQ(h.clock().timeScale(), 1.0f);
}
