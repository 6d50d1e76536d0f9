#pragma once
// Chooses which of the loading scene's animations is shown.
//
// The candidates are the direct children tagged "AnimatedIcon", in child
// order. Every frame the one at LoadedAnimationIndex is shown and the others
// hidden; while more than one candidate is left an error reminds the designer
// to run Finalize, which removes all but the chosen one.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class LoadingAnimationSelector : public eng::Behaviour<LoadingAnimationSelector> {
public:
    static constexpr std::string_view kTypeName = "LoadingAnimationSelector";
    static constexpr std::string_view CandidateTag = "AnimatedIcon";

    std::vector<std::string> names;  // rebuilt every frame
    int LoadedAnimationIndex = 0;

    int GetLength() const;
    void Finalize();

    void update() override;

    static void declareOperations(eng::Operations<LoadingAnimationSelector>& ops) {
        ops.add("Finalize", &LoadingAnimationSelector::Finalize);
    }

private:
    std::vector<eng::SceneObject*> candidates() const;
};

}  // namespace game
