#pragma once
// A push button.
//
// Bindings (see binding.hpp):
//  - onPointerDown when a contact goes down on it while it is interactable
//    (the touch controls hold an input while pressed),
//  - onPointerUp when a contact whose down was accepted is released
//    (anywhere, and even if the button stopped being interactable meanwhile,
//    so a held input is always let go), or at once when the button goes
//    inactive while held (the press is cancelled; no second one follows),
//  - onClick when it is released over the button while interactable.
// click() fires onClick directly, without any checks; ui::click() in
// widget_system.hpp is the checked press that automation uses.
#include <string_view>
#include <vector>

#include "engine/widgets/binding.hpp"
#include "engine/widgets/selectable.hpp"

namespace eng::ui {

class Button : public Behaviour<Button, Selectable> {
public:
    static constexpr std::string_view kTypeName = "Button";

    std::vector<Binding> onClick;
    std::vector<Binding> onPointerDown;
    std::vector<Binding> onPointerUp;

    void click();

    // A button that goes inactive releases its presses (onPointerUp for
    // each) and forgets them: the finger's later release reports nothing.
    void onDisable() override;

    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e) override;
    void pointerClick(const PointerEvent& e) override;

private:
    // Set when the down was accepted, so an up is only reported after it.
    int acceptedDowns_ = 0;
};

}  // namespace eng::ui
