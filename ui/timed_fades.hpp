#pragma once
// Timed fades and switches for labels and objects: a label that blinks (fades
// in and out through the ZAV_UIFade on its object) a set number of times,
// objects that switch on after a delay, and objects that switch off whenever
// their owner appears. Every delay counts game-clock seconds.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/widget_group.hpp"
#include "ui/zav_ui_fade.hpp"

namespace eng {
class SceneObject;
}

namespace game {

// Fades in StartDelay seconds after it starts, fades out VisibleDuration
// seconds after each fade-in and fades in again FadeDuration seconds after
// each fade-out, Count fade-ins in all (at least one); with
// SelfDestructAfter the object goes FadeDuration seconds after the last
// fade-out.
class FadeInOutAdvanced : public eng::Behaviour<FadeInOutAdvanced> {
public:
    static constexpr std::string_view kTypeName = "FadeInOutAdvanced";

    float StartDelay = 1.0f;
    float VisibleDuration = 2.0f;
    float FadeDuration = 1.0f;
    int Count = 0;
    bool SelfDestructAfter = false;
    int currentCount = 0;

    void start() override;
    void FadeInOut();
    void FadeOutIn();
    void SelfDestruct();

    static void declareOperations(eng::Operations<FadeInOutAdvanced>& ops) {
        ops.add("FadeInOut", &FadeInOutAdvanced::FadeInOut);
        ops.add("FadeOutIn", &FadeInOutAdvanced::FadeOutIn);
        ops.add("SelfDestruct", &FadeInOutAdvanced::SelfDestruct);
    }

private:
    eng::Ref<eng::ui::WidgetGroup> group_;
    eng::Ref<ZAV_UIFade> fader_;
};

// Switches on every listed object that still exists, Delay seconds after it starts.
class EnableAfterDelay : public eng::Behaviour<EnableAfterDelay> {
public:
    static constexpr std::string_view kTypeName = "EnableAfterDelay";
    std::vector<eng::Ref<eng::SceneObject>> Objects;
    float Delay = 0.0f;

    void start() override;
    void Enable();

    static void declareOperations(eng::Operations<EnableAfterDelay>& ops) {
        ops.add("Enable", &EnableAfterDelay::Enable);
    }
};

// Switches off every listed object each time its own object becomes active.
class DisableOnEnable : public eng::Behaviour<DisableOnEnable> {
public:
    static constexpr std::string_view kTypeName = "DisableOnEnable";
    std::vector<eng::Ref<eng::SceneObject>> ToDisable;

    void onEnable() override;
};

}  // namespace game
