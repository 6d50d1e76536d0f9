#include "engine/widgets/widget_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"

namespace eng::ui {
namespace {

// Calls `visit` for every enabled group on `object` and its parents, nearest
// first, stopping after the object whose group ignores its parents.
template <class F>
void forEachGroup(const SceneObject& object, F&& visit) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const WidgetGroup* g : o->getAll<WidgetGroup>()) {
            if (!g->enabled()) continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

void WidgetGroup::setAlpha(float alpha) {
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

float WidgetGroup::effectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    forEachGroup(object, [&](const WidgetGroup& g) { a *= g.alpha(); });
    return a;
}

bool WidgetGroup::effectiveInteractable(const SceneObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const WidgetGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool WidgetGroup::effectiveBlocksRaycasts(const SceneObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const WidgetGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace eng::ui
