/*
 * Polls the overlay root each frame in lateUpdate but touches the widget group only when the
 * answer changes. Opening saves the group's opacity and raycast flag, and closing writes the same
 * values back.
 */
#include "ui/hide_under_overlays.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace game {

bool HideUnderOverlays::overlayOpen() const {
    if (!OverlayRoot) return false;
    for (const eng::SceneObject* child : OverlayRoot->children()) {
        if (!child->activeInHierarchy() || child->isDestroyed() || !child->get<eng::ui::Image>()) continue;
        const auto* r = child->get<eng::ui::RectTransform>();
        if (r && r->anchorMin == eng::Vec2(0.0f, 0.0f) && r->anchorMax == eng::Vec2(1.0f, 1.0f)) return true;
    }
    return false;
}

void HideUnderOverlays::awake() {
    group_ = object().get<eng::ui::WidgetGroup>();
    if (!group_) group_ = &object().add<eng::ui::WidgetGroup>();
}

void HideUnderOverlays::lateUpdate() {
    if (!group_) return;
    const bool open = overlayOpen();
    if (open == hidden_) return;
    hidden_ = open;
    if (open) {
        // Saved only on the change to open: saving again on a later frame would store the zero
        // written below and leave the widget invisible.
        alpha_ = group_->alpha();
        blocks_ = group_->blocksRaycasts;
        group_->setAlpha(0.0f);
        group_->blocksRaycasts = false;
    } else {
        group_->setAlpha(alpha_);
        group_->blocksRaycasts = blocks_;
    }
}

}  // namespace game
