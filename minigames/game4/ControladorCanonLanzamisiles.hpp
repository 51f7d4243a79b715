#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorBaseLanzamisiles;
class ControladorMenuJuego;

// The base's cannon: once the base is in attack mode it tilts 45 degrees upwards within a fraction
// of a second, keeping its turn and roll.
class ControladorCanonLanzamisiles : public rt::ComponentOf<ControladorCanonLanzamisiles> {
  public:
    ZIBU_COMPONENT(ControladorCanonLanzamisiles)
    static constexpr float kInclinacion = -45.0f;  // degrees about x; negative pitches up
    static constexpr float kVelocidadGiro = 10.0f;

    ControladorBaseLanzamisiles* controladorBaseLanzamisiles = nullptr;  // set in the scene
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    void start() override;
    void update() override;
};

}  // namespace zibu
