#pragma once
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu::rt {

struct LightDef {
    glm::vec3 color{1.0f, 0.95f, 0.86f};  // sRGB, a warm afternoon sun
    float intensity = 1.0f;               // >= 0
    bool shadows = true;
    float shadowStrength = 0.6f;  // 0 no shadow .. 1 black, in [0, 1]
    float shadowSoftness = 1.5f;  // blur radius in shadow-map texels, in [0, 8]
};

// A directional light shining along its object's local -Z (the way a camera on it would look).
class Light : public ComponentOf<Light> {
  public:
    ZIBU_COMPONENT(Light)
    explicit Light(const LightDef& def = {});  // throws std::invalid_argument on a bad def

    const LightDef& def() const { return def_; }
    void setDef(const LightDef& def);  // checked, as when made
    // World direction the light travels in, unit length.
    glm::vec3 direction() const;

    // The first active, enabled light of the scene, then of the surviving objects; null if none.
    static Light* main(const Scene& scene);

  private:
    static void check(const LightDef& def);
    LightDef def_;
};

}  // namespace zibu::rt
