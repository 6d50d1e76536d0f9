#include "engine/render/mesh_renderer.hpp"

#include "engine/core/engine.hpp"

namespace eng {

namespace {

// One watcher for every object that carries a live static renderer: a move
// marks the static list changed, which rebuilds the batches.
class StaticMoveWatcher final : public SceneObject::MoveListener {
public:
    void objectMoved(SceneObject& object) override {
        object.engine().touchLiveList(typeid(StaticMeshRenderers));
    }
};
StaticMoveWatcher watcher;

bool otherLiveStatic(const SceneObject& o, const MeshRenderer* except) {
    for (const auto& c : o.components()) {
        if (c.get() == except || !c->isLive()) continue;
        if (c->liveListType() == &typeid(StaticMeshRenderers)) return true;
    }
    return false;
}

}  // namespace

const std::type_info* MeshRenderer::liveListType() const {
    return isStatic ? &typeid(StaticMeshRenderers) : &typeid(MeshRenderer);
}

void MeshRenderer::onEnable() {
    if (isStatic) object().setViewMoveListener(&watcher);
}

void MeshRenderer::onDisable() {
    if (isStatic && !otherLiveStatic(object(), this)) object().setViewMoveListener(nullptr);
}

}  // namespace eng
