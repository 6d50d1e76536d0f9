#pragma once
// Hides a widget while an overlay screen is open: the HUD's hints and
// banners go while a pause, end or gift screen (or a dialogue) is up, and
// come back when it closes, so nothing bright stays above a modal shade.
//
// An overlay is open when a child of `OverlayRoot` is active in the hierarchy
// and covers its parent whole (anchors 0..1 on both axes) with an image: the
// dimmed backdrop every overlay screen is built on, including the copies
// made of a template while the scene runs. While one is, the widget group
// on this object is drawn at opacity 0 and lets presses through; after, it
// is restored. The component changes no active flag, so whatever shows and
// hides the widget keeps doing so.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/widget_group.hpp"

namespace game {

class HideUnderOverlays : public eng::Behaviour<HideUnderOverlays> {
public:
    static constexpr std::string_view kTypeName = "HideUnderOverlays";

    eng::Ref<eng::SceneObject> OverlayRoot;

    // True while an overlay under OverlayRoot is open.
    bool overlayOpen() const;

    void awake() override;
    void lateUpdate() override;

private:
    eng::Ref<eng::ui::WidgetGroup> group_;
    bool hidden_ = false;
    float alpha_ = 1.0f;
    bool blocks_ = true;
};

}  // namespace game
