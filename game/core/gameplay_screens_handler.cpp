/*
 * Moves between the pause, completion and failure screens and sets the game clock along with them.
 * The static methods reach the screens through the handler that start stores in Instance(), so
 * start has to run before they can show anything. Completion may stop at a card screen first;
 * GiftDidGivenNonStatic then carries on to ShowLevelCompleteScreen.
 */
#include "game/core/gameplay_screens_handler.hpp"

#include "common/base/saved_keys.hpp"
#include "common/base/scene_names.hpp"
#include "engine/base/log.hpp"
#include "engine/core/class_wide.hpp"
#include "engine/core/engine.hpp"
#include "frontend/sound_controller.hpp"
#include "frontend/zelk_application.hpp"
#include "game/core/level_progress.hpp"
#include "game/core/level_unlock.hpp"
#include "publisher/ad_initializer.hpp"

namespace game {

namespace {

bool shown(const eng::Ref<eng::SceneObject>& screen) {
    return screen && screen->activeSelf();
}

void setClock(float scale) {
    eng::Engine::get().clock().setTimeScale(scale);
}

}  // namespace

eng::Ref<GameplayScreensHandler>& GameplayScreensHandler::Instance() {
    return eng::currentService<ClassWide>().Instance;
}

void GameplayScreensHandler::start() {
    eng::serviceOf<ClassWide>(engine()).Instance = this;
    eng::Engine& e = engine();
    // Lookup by name is only the fallback for references left unset, and it comes before the
    // hiding so that found screens are hidden too.
    if (!PauseScreen) PauseScreen = e.find("PauseScreen");
    if (!GCScreen) GCScreen = e.find("GameCompleteScreen");
    if (!GFScreen) GFScreen = e.find("GameFailScreen");
    show(GCScreen, false);
    show(PauseScreen, false);
    show(GFScreen, false);
}

void GameplayScreensHandler::PauseButtonPressed() {
    // Set even when the screen is already up; the check below only prevents a second ad event.
    setClock(0.01f);
    if (shown(PauseScreen)) return;
    show(PauseScreen, true);
    AdInitializer::ShowGamePausedAdd();
}

void GameplayScreensHandler::ResumeButtonPressed() {
    setClock(1.0f);
    if (shown(PauseScreen)) show(PauseScreen, false);
}

void GameplayScreensHandler::LevelDidCompleted() {
    setClock(0.0f);
    GameplayScreensHandler* handler = Instance().get();
    if (!handler) {
        eng::log::warning("Level completed without a gameplay screens handler");
        return;
    }
    if (handler->GiveCardOnLevelComplete) {
        show(handler->RandomCardScreen, true);
        return;
    }
    ShowLevelCompleteScreen();
}

void GameplayScreensHandler::GiftDidGivenNonStatic() {
    eng::log::info("Gift Did Given Non Static");
    show(RandomCardScreen, false);
    ShowLevelCompleteScreen();
}

void GameplayScreensHandler::ShowLevelCompleteScreen() {
    UnlockNextLevel(eng::Engine::get());
    if (GameplayScreensHandler* handler = Instance().get()) show(handler->GCScreen, true);
    SoundController::PlayJingle(eng::Engine::get(), "LevelComplete");
    AdInitializer::ShowGameCompleteScreenAdd();
}

void GameplayScreensHandler::LevelDidFailed() {
    GameplayScreensHandler* handler = Instance().get();
    if (!handler) {
        eng::log::warning("Level failed without a gameplay screens handler");
        return;
    }
    // A repeated failure while the screen is up plays no second jingle and raises no second ad
    // event.
    if (shown(handler->GFScreen)) return;
    show(handler->GFScreen, true);
    setClock(0.01f);
    SoundController::PlayJingle(eng::Engine::get(), "LevelFailed");
    AdInitializer::ShowGameFaillScreenAdd();
}

void GameplayScreensHandler::RestartButtonPressed() {
    // Pause, completion and failure leave the clock slowed or stopped, so it is set back before
    // the scene loads.
    setClock(1.0f);
    ZELKApplication::LoadLevel(scenes::Gameplay);
}

void GameplayScreensHandler::NextLevelButtonPressed() {
    eng::Store& store = engine().store();
    const int selected = readSelectedLevel(engine());
    const int total = store.getInt(keys::TotalLevels);
    // Stored before the reload so that the new scene reads it: with a total of 5, level 3 becomes
    // 4 and level 4 is played again.
    if (selected + 1 < total) store.setInt(keys::SelectedLevel, selected + 1);
    RestartButtonPressed();
}

void GameplayScreensHandler::HomeButtonPressed() {
    setClock(1.0f);
    ZELKApplication::LoadLevel(scenes::MainMenu);
    AdInitializer::ShowBackToMainMenuScreenAdd();
}

}  // namespace game
