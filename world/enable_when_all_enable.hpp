#pragma once
// Shows a set of objects once every object of another set is shown.
//
// Once per frame, after every other per-frame update (late update): if each
// non-empty entry of ToCheck is itself active (its own flag: an active object
// under an inactive parent counts as shown), every non-empty entry of
// ToEnable is made active, and then, with SelfDestructAfter, this
// component's object is destroyed. An empty ToCheck counts as all shown.
// Without SelfDestructAfter it keeps re-activating ToEnable every frame while
// the condition holds.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace game {

class EnableWhenAllEnable : public eng::Behaviour<EnableWhenAllEnable> {
public:
    static constexpr std::string_view kTypeName = "EnableWhenAllEnable";

    std::vector<eng::Ref<eng::SceneObject>> ToCheck;
    std::vector<eng::Ref<eng::SceneObject>> ToEnable;
    bool SelfDestructAfter = false;

    void lateUpdate() override;
};

}  // namespace game
