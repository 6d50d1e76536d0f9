#pragma once
// An on/off switch. A click of an interactable toggle flips isOn() and
// fires onValueChanged with the new state as the argument of bindings that
// have none of their own. `checkmark` (optional) is shown exactly while on.
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/widgets/binding.hpp"
#include "engine/widgets/selectable.hpp"

namespace eng::ui {

class Toggle : public Behaviour<Toggle, Selectable> {
public:
    static constexpr std::string_view kTypeName = "Toggle";

    Ref<SceneObject> checkmark;
    std::vector<Binding> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the state changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void awake() override;
    void pointerClick(const PointerEvent& e) override;

private:
    void showCheckmark();
    bool isOn_ = false;
};

}  // namespace eng::ui
