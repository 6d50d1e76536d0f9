#pragma once
// Eases the opacity of the widget group on its own object in or out at a
// fixed rate (a full fade takes 2/3 s of game time). Callers decide when each
// fade starts; the flags stay set once the opacity reaches its limit, and the
// group keeps the opacity within 0 .. 1.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/widget_group.hpp"

namespace game {

class ZAV_UIFade : public eng::Behaviour<ZAV_UIFade> {
public:
    static constexpr std::string_view kTypeName = "ZAV_UIFade";
    static constexpr float Rate = 1.5f;  // opacity per second

    bool TextIn = false;
    bool TextOut = false;
    eng::Ref<eng::ui::WidgetGroup> group;  // found when the component starts

    void FadeIn();
    void FadeOut();

    void start() override;
    void update() override;

    static void declareOperations(eng::Operations<ZAV_UIFade>& ops) {
        ops.add("FadeIn", &ZAV_UIFade::FadeIn);
        ops.add("FadeOut", &ZAV_UIFade::FadeOut);
    }
};

}  // namespace game
