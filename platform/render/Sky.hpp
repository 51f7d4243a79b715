#pragma once
#include <glm/vec3.hpp>

#include "platform/render/Material.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu::rt {

struct SkyDef {
    glm::vec3 topColor{0.40f, 0.66f, 0.96f};      // sRGB, straight up
    glm::vec3 horizonColor{1.00f, 0.87f, 0.76f};  // at the horizon
    glm::vec3 groundColor{0.80f, 0.70f, 0.66f};   // below it
    float clouds = 0.5f;                          // cover of soft clouds, in [0, 1]
    float ambient = 1.0f;  // how much the sky lights the scene from all around, in [0, 2]
};

// The gradient sky behind everything, which also gives the scene its ambient light. Its material's
// "_Rotation" (degrees about +Y) turns the clouds; its colour tints the whole sky.
class Sky : public ComponentOf<Sky> {
  public:
    ZIBU_COMPONENT(Sky)
    static constexpr const char* kRotation = "_Rotation";

    explicit Sky(const SkyDef& def = {});  // throws std::invalid_argument on a bad def

    const SkyDef& def() const { return def_; }
    void setDef(const SkyDef& def);  // checked, as when made
    float rotation() const { return material.getFloat(kRotation); }

    Material material;

    // The first active, enabled sky of the scene, then of the surviving objects; null if none.
    static Sky* main(const Scene& scene);

  private:
    static void check(const SkyDef& def);
    SkyDef def_;
};

}  // namespace zibu::rt
