#pragma once
// Draws a mesh with a material at its object's pose.
//
// isStatic: the object never moves (ground, ramps, props). The renderer
// merges static renderers that share a material into a few large vertex
// buffers and rebuilds those batches when the set of static renderers, one
// of their meshes or one of their poses changes, so thousands of static
// boxes cost a handful of draw calls. Everything else is drawn one by one.
//
// isStatic is read when the renderer becomes live: live static renderers are
// on the engine's list StaticMeshRenderers, the others on MeshRenderer's
// own (Engine::liveList), which is all the renderer reads of the scene. A
// static renderer's object is watched for moves, so the batches are rebuilt
// only when a static renderer comes, goes or moves.
//
// castShadows: an opaque renderer throws a shadow from the sun unless this is
// off (the open ground, which has nothing below it to shadow, need not).
#include <memory>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace eng {

// The key of the live list of static MeshRenderers.
struct StaticMeshRenderers {};

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";

    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    bool isStatic = false;
    bool castShadows = true;

    // Shorthand for scene builders: a mesh with a new material of one colour.
    void set(std::shared_ptr<const Mesh> m, Vec4 color) {
        mesh = std::move(m);
        material = Material::create("Color", color);
    }

    const std::type_info* liveListType() const override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace eng
