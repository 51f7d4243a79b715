#include "platform/render/MeshRenderer.hpp"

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
    desc.check();
    mesh_ = desc;
    data_.reset();
}

std::shared_ptr<const MeshData> MeshRenderer::meshData() const {
    if (!data_) data_ = engine().subsystem<MeshLibrary>().get(mesh_);
    return data_;
}

void MeshRenderer::describe(nlohmann::json& out) const {
    const glm::vec4& c = material.color;
    out["mesh"] = meshShapeName(mesh_.shape);
    out["color"] = {c.r, c.g, c.b, c.a};
    if (!material.mainTexture.empty()) out["texture"] = material.mainTexture;
}

}  // namespace zibu::rt
