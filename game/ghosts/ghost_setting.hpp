#pragma once
// Settings' "Ghost: on / off" button: each click shows or hides the ghost of
// the best run in the next runs (keys::GhostOff, saved), and the caption
// says which.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/text.hpp"

namespace game {

class GhostSetting : public eng::Behaviour<GhostSetting> {
public:
    static constexpr std::string_view kTypeName = "GhostSetting";

    eng::Ref<eng::ui::Text> Caption;

    void start() override { showCaption(); }
    void ToggleGhost();

    static void declareOperations(eng::Operations<GhostSetting>& ops) {
        ops.add("ToggleGhost", &GhostSetting::ToggleGhost);
    }

private:
    void showCaption();
};

}  // namespace game
