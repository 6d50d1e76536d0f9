#pragma once
// The gameplay scene's back key: it opens the exit dialogue, or closes the
// open one (the game clock goes back to what it was when the dialogue
// opened). When it starts it hides the banner ad and raises the
// gameplay-start ad event. A dialogue closed by its own buttons
// counts as closed, so the next back key opens a new one.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class GamePlaySceneBackHandler : public eng::Behaviour<GamePlaySceneBackHandler> {
public:
    static constexpr std::string_view kTypeName = "GamePlaySceneBackHandler";

    eng::Ref<eng::SceneObject> ExitDialogue;  // template, cloned next to itself

    void start() override;
    void update() override;

private:
    eng::Ref<eng::SceneObject> ExitDialogueInstance;
};

}  // namespace game
