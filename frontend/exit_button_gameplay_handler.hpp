/*
 * Declares a dialogue behaviour that slows the game clock on start. Either answer restores the
 * clock, then destroys the object or loads GameplayExitSceneName, whose initial value start()
 * replaces with the publisher's setting.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class ExitButtonGameplayHandler : public eng::Behaviour<ExitButtonGameplayHandler> {
public:
    static constexpr std::string_view kTypeName = "ExitButtonGameplayHandler";

    std::string GameplayExitSceneName = "MainMenu";

    void start() override;
    void ExitGameplayNoPressed();
    void ExitGameplayYesPressed();

    static void declareOperations(eng::Operations<ExitButtonGameplayHandler>& ops) {
        ops.add("ExitGameplayNoPressed", &ExitButtonGameplayHandler::ExitGameplayNoPressed);
        ops.add("ExitGameplayYesPressed", &ExitButtonGameplayHandler::ExitGameplayYesPressed);
    }
};

}  // namespace game
