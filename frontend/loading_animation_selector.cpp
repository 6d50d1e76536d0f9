/*
 * Shows one tagged child and hides its rivals. The list is gathered afresh on each call, so
 * LoadedAnimationIndex counts only the candidates present at that moment, not all children.
 */
#include "frontend/loading_animation_selector.hpp"

#include "engine/base/log.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

std::vector<eng::SceneObject*> LoadingAnimationSelector::candidates() const {
    std::vector<eng::SceneObject*> out;
    for (eng::SceneObject* child : object().children()) {
        // Destroyed children are skipped so that those Finalize() removed neither count nor shift
        // the index.
        if (!child->isDestroyed() && child->compareTag(CandidateTag)) out.push_back(child);
    }
    return out;
}

int LoadingAnimationSelector::GetLength() const {
    return static_cast<int>(candidates().size());
}

void LoadingAnimationSelector::update() {
    const std::vector<eng::SceneObject*> found = candidates();
    names.assign(found.size(), std::string());
    for (size_t k = 0; k < found.size(); ++k) {
        names[k] = found[k]->name();
        // An index outside the list matches nothing and hides every candidate, such as 3 with
        // three candidates.
        found[k]->setActive(static_cast<int>(k) == LoadedAnimationIndex);
    }
    if (found.size() > 1) eng::log::error("Havent Finalized Loading Screen Animation Yet !!");
}

void LoadingAnimationSelector::Finalize() {
    const std::vector<eng::SceneObject*> found = candidates();
    for (size_t k = 0; k < found.size(); ++k) {
        // With index 2 of three, candidates 0 and 1 go and the index becomes 0.
        if (static_cast<int>(k) != LoadedAnimationIndex) found[k]->destroy();
    }
    // The chosen animation is now the only candidate; point at it so it stays shown.
    if (LoadedAnimationIndex >= 0 && LoadedAnimationIndex < static_cast<int>(found.size()))
        LoadedAnimationIndex = 0;
}

}  // namespace game
