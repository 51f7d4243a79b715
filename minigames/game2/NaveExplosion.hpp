#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// The ship's wreck: each piece drifts and spins at rates drawn once, the first time it is shown.
class NaveExplosion : public rt::ComponentOf<NaveExplosion> {
  public:
    ZIBU_COMPONENT(NaveExplosion)
    static constexpr float kVelocidadMaxima = 3.0f;
    static constexpr float kVelocidadAngularMaxima = 90.0f;

    std::vector<rt::SceneObject*> partesNave;
    const float velocidadMaxima = kVelocidadMaxima;                // per axis, units per second
    const float velocidadAngularMaxima = kVelocidadAngularMaxima;  // per axis, degrees per second
    std::vector<glm::vec3> velocidades;                            // one per piece
    std::vector<glm::vec3> velocidadesAngulares;                   // one per piece, degrees per second

    void start() override;
    void update() override;
    void relinkCopy(const rt::CopyMap& m) override;
};

}  // namespace zibu
