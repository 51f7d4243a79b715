/*
 * Holds a checked mesh description and fetches its vertex data and bounds from the engine's mesh
 * library only when asked. A new description empties both caches, so later calls fetch afresh.
 */
#include "platform/render/MeshRenderer.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

MeshRenderer::MeshRenderer(const MeshRendererDef& def)
    : material(def.material),
      castShadows(def.castShadows),
      receiveShadows(def.receiveShadows),
      mesh_(def.mesh) {
    mesh_.check();
}

void MeshRenderer::setMesh(const MeshDesc& desc) {
    // Checked before anything changes: a throw leaves the old mesh and its fetched levels as they
    // were.
    desc.check();
    mesh_ = desc;
    levels_.clear();
    bounds_.reset();
}

std::shared_ptr<const MeshData> MeshRenderer::meshAt(int level) const {
    // Past the coarsest level atDetail gives the coarsest again, shared through the library.
    const auto i = static_cast<std::size_t>(std::clamp(level, 0, kMostDetailLevels - 1));
    // Asking for level 3 first makes four slots; 0 to 2 stay null until they are asked for.
    if (i >= levels_.size()) levels_.resize(i + 1);
    if (!levels_[i]) levels_[i] = engine().subsystem<MeshLibrary>().get(atDetail(mesh_, static_cast<int>(i)));
    return levels_[i];
}

const MeshBounds& MeshRenderer::bounds() const {
    if (!bounds_) bounds_ = engine().subsystem<MeshLibrary>().bounds(mesh_);
    return *bounds_;
}

void MeshRenderer::describe(nlohmann::json& out) const {
    const glm::vec4& c = material.color;
    out["mesh"] = meshShapeName(mesh_.shape);
    out["color"] = {c.r, c.g, c.b, c.a};
    if (!material.mainTexture.empty()) out["texture"] = material.mainTexture;
}

}  // namespace zibu::rt
