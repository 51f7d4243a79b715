#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Decor: its children drift toward -z at a steady speed, in real time so that the sky moves on the
// start and game-over screens too, and wrap round from `desde` to `hasta`: a layer of stars that
// streams past as if the ship flew on. Layers at different depths and speeds give the sky its depth.
class DerivaEstrellas : public rt::ComponentOf<DerivaEstrellas> {
  public:
    ZIBU_COMPONENT(DerivaEstrellas)

    float velocidad = 1.0f;  // local units per second
    float desde = -20.0f;    // local z where a star leaves
    float hasta = 60.0f;     // local z where it comes back

    void update() override;
};

}  // namespace zibu
