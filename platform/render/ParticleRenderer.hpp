#pragma once
#include <string>

#include "platform/runtime/Component.hpp"

namespace zibu::rt {

struct ParticleRendererDef {
    std::string picture = "suave";  // a soft round glow; "estrella", "corazon"... for shaped sparks
    bool additive = false;          // glowing sparks add light instead of covering what is behind
};

// How the ParticleEffect on the same object is drawn: camera-facing pictures of each particle's size
// and colour. An effect without one is drawn as soft round glows.
class ParticleRenderer : public ComponentOf<ParticleRenderer> {
  public:
    ZIBU_COMPONENT(ParticleRenderer)
    explicit ParticleRenderer(const ParticleRendererDef& def = {})
        : picture(def.picture), additive(def.additive) {}
    std::string picture;
    bool additive = false;
};

}  // namespace zibu::rt
