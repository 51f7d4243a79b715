#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu::rt {

struct MeshRendererDef {
    MeshDesc mesh;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;
};

// Draws a procedural mesh with a material at its object's world placement, while it is active.
class MeshRenderer : public ComponentOf<MeshRenderer> {
  public:
    ZIBU_COMPONENT(MeshRenderer)
    explicit MeshRenderer(const MeshRendererDef& def = {});  // throws std::invalid_argument on a bad mesh

    const MeshDesc& mesh() const { return mesh_; }
    void setMesh(const MeshDesc& desc);  // checked, as when made
    // The mesh's vertices, from the engine's shared library.
    std::shared_ptr<const MeshData> meshData() const { return meshAt(0); }
    // The mesh at a level of detail (see atDetail), made on first use and then kept.
    std::shared_ptr<const MeshData> meshAt(int level) const;
    // The full mesh's bounds, known without making it.
    const MeshBounds& bounds() const;

    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    void describe(nlohmann::json& out) const override;

  private:
    MeshDesc mesh_;
    // Of mesh_, fetched on first use: the levels drawn so far, and the full mesh's bounds.
    mutable std::vector<std::shared_ptr<const MeshData>> levels_;
    mutable std::optional<MeshBounds> bounds_;
};

}  // namespace zibu::rt
